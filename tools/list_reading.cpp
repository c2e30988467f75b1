#include "tools/list_reading.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace vocabolo {

namespace {

// A list shorter than this is read in one piece: threads would cost more.
constexpr std::size_t kPieceBytes = 1 << 20;
constexpr unsigned kMostPieces = 4;

struct Piece {
  std::size_t begin = 0;
  std::size_t end = 0;
  int line = 0;
  std::unique_ptr<EntryRows> rows;
  std::optional<ListFault> fault;
  std::exception_ptr failure;
};

// The rows of text[begin, end) into piece.rows; false on a fault of the
// file's shape, which ends the reading there.
void readPiece(std::string_view text, const ListLayout& layout, Piece& piece) {
  WordListParser parser(layout, piece.line, [&](const ListRow& row) { piece.rows->take(row); });
  parser.feed(text.substr(piece.begin, piece.end - piece.begin));
  parser.finish();
  piece.fault = parser.fault();
}

}  // namespace

void readWordList(std::string_view text, ListFormat format, EntryRows& rows) {
  std::optional<ListFault> layoutFault;
  const ListLayout layout = readListLayout(text, format, layoutFault);
  if (layoutFault) {
    rows.addFault(*layoutFault);
    return;
  }
  // The first row alone, for it may name the columns the others are in.
  Piece first;
  first.begin = layout.rowsStart;
  first.end = rowStartAfter(text, layout, layout.rowsStart, layout.rowsStart);
  first.line = layout.firstLine;
  first.rows = std::make_unique<EntryRows>(rows.continuation());
  readPiece(text, layout, first);
  rows.append(std::move(*first.rows));
  if (first.fault) {
    rows.addFault(*first.fault);
    return;
  }

  const std::size_t rest = text.size() - first.end;
  const unsigned threads = std::max(1u, std::min(kMostPieces, std::thread::hardware_concurrency()));
  const std::size_t count = std::clamp<std::size_t>(rest / kPieceBytes, 1, threads);
  std::vector<Piece> pieces(count);
  std::size_t begin = first.end;
  int line = first.line + static_cast<int>(std::count(
                              text.begin() + static_cast<std::ptrdiff_t>(first.begin),
                              text.begin() + static_cast<std::ptrdiff_t>(first.end), '\n'));
  for (std::size_t i = 0; i < count; ++i) {
    Piece& piece = pieces[i];
    piece.begin = begin;
    const std::size_t wanted = first.end + rest * (i + 1) / count;
    piece.end = i + 1 == count ? text.size() : rowStartAfter(text, layout, begin, wanted);
    piece.line = line;
    piece.rows = std::make_unique<EntryRows>(rows.continuation());
    line +=
        static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(piece.begin),
                                    text.begin() + static_cast<std::ptrdiff_t>(piece.end), '\n'));
    begin = piece.end;
  }
  std::vector<std::thread> workers;
  for (std::size_t i = 1; i < count; ++i) {
    workers.emplace_back([&, i] {
      try {
        readPiece(text, layout, pieces[i]);
      } catch (...) {
        pieces[i].failure = std::current_exception();
      }
    });
  }
  try {
    readPiece(text, layout, pieces[0]);
  } catch (...) {
    pieces[0].failure = std::current_exception();
  }
  for (std::thread& worker : workers) worker.join();

  for (Piece& piece : pieces) {
    if (piece.failure) std::rethrow_exception(piece.failure);
    rows.append(std::move(*piece.rows));
    // What follows a fault of the shape is not read, as from the top.
    if (piece.fault) {
      rows.addFault(*piece.fault);
      return;
    }
  }
}

}  // namespace vocabolo

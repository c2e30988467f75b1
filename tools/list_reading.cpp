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
  std::unique_ptr<EntryRows> rows;  // its lines counted from 1
  int lines = 0;                    // the lines it holds
  std::optional<ListFault> fault;
  std::exception_ptr failure;
};

// The rows of text[begin, end) into piece.rows, on lines counted from the
// piece's first; a fault of the file's shape ends the reading there.
void readPiece(std::string_view text, const ListLayout& layout, Piece& piece) {
  WordListParser parser(layout, 1, [&](const ListRow& row) { piece.rows->take(row); });
  parser.feed(text.substr(piece.begin, piece.end - piece.begin));
  parser.finish();
  piece.lines = parser.lastLine();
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
  first.rows = std::make_unique<EntryRows>(rows.continuation());
  std::vector<Piece> pieces;
  pieces.push_back(std::move(first));
  readPiece(text, layout, pieces.front());

  const std::size_t from = pieces.front().end;
  const std::size_t rest = text.size() - from;
  const unsigned threads = std::max(1u, std::min(kMostPieces, std::thread::hardware_concurrency()));
  const std::size_t count = std::clamp<std::size_t>(rest / kPieceBytes, 1, threads);
  if (!pieces.front().fault) {
    const EntryRows columns = pieces.front().rows->continuation();
    std::size_t begin = from;
    for (std::size_t i = 0; i < count && begin < text.size(); ++i) {
      Piece piece;
      piece.begin = begin;
      piece.end = i + 1 == count
                      ? text.size()
                      : rowStartAfter(text, layout, begin, from + rest * (i + 1) / count);
      piece.rows = std::make_unique<EntryRows>(columns.continuation());
      begin = piece.end;
      pieces.push_back(std::move(piece));
    }
  }
  std::vector<std::thread> workers;
  for (std::size_t i = 2; i < pieces.size(); ++i) {
    workers.emplace_back([&, i] {
      try {
        readPiece(text, layout, pieces[i]);
      } catch (...) {
        pieces[i].failure = std::current_exception();
      }
    });
  }
  if (pieces.size() > 1) {
    try {
      readPiece(text, layout, pieces[1]);
    } catch (...) {
      pieces[1].failure = std::current_exception();
    }
  }
  for (std::thread& worker : workers) worker.join();

  int lineOffset = layout.firstLine - 1;
  for (Piece& piece : pieces) {
    if (piece.failure) std::rethrow_exception(piece.failure);
    rows.append(std::move(*piece.rows), lineOffset);
    // What follows a fault of the shape is not read, as from the top.
    if (piece.fault) {
      rows.addFault({piece.fault->line + lineOffset, piece.fault->what});
      return;
    }
    lineOffset += piece.lines;
  }
}

}  // namespace vocabolo

#include "wordlists/list_reading.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "wordlists/anki_columns.h"
#include "wordlists/list_layout.h"
#include "wordlists/progress_line.h"

namespace vocabolo {

namespace {

// Read at a time; used again piece after piece.
constexpr std::size_t kPieceBytes = 256 * 1024;

// Reads from `source` into `buffer` from `at` on, at most `size` bytes
// (fewer at the end); returns how many; `total` counts them.
std::size_t readPiece(const ListSource& source, std::string& buffer, std::size_t at,
                      std::size_t size, std::size_t& total) {
  const std::size_t got = source.read(buffer.data() + at, size);
  total += got;
  if (total > kMostListBytes) {
    throw std::runtime_error("the list is longer than " + withThousands(kMostListBytes >> 20) +
                             " MB, more than a dictionary can hold");
  }
  if (source.progress && got > 0) source.progress(total);
  return got;
}

}  // namespace

void readWordList(const ListSource& source, EntryRows& rows) {
  std::string buffer(kPieceBytes, '\0');
  std::size_t total = 0;
  // The start, as much of it as tells the form, or all of a shorter list.
  std::size_t held = 0;
  bool ended = false;
  while (held < kListStartBytes) {
    const std::size_t got = readPiece(source, buffer, held, kPieceBytes - held, total);
    if (got == 0) {
      ended = true;
      break;
    }
    held += got;
  }
  std::optional<ListFault> fault;
  const std::string_view top(buffer.data(), held);
  const ListStart start = readListStart(top, ended, source.format, source.name, fault);
  if (fault) {
    rows.addFault(*fault);
    return;
  }
  rows.allowColumnNames(start.mayNameColumns);
  // A file with Anki's header lines holds notes: the lines say how their
  // columns are taken.
  if (start.header.any()) {
    std::vector<ListFault> faults;
    rows.useAnkiColumns(AnkiColumns::fromHeader(start.header, start.layout.separator, faults));
    for (const ListFault& headerFault : faults) rows.addFault(headerFault);
  }
  ListCellReader parser(start.layout, start.firstLine, [&](const ListRow& row) { rows.take(row); });
  parser.feed(top.substr(start.rowsStart));
  while (!ended && !parser.fault()) {
    const std::size_t got = readPiece(source, buffer, 0, kPieceBytes, total);
    if (got == 0) break;
    parser.feed(std::string_view(buffer.data(), got));
  }
  const bool cutShort = parser.midRow();
  const int lastLine = parser.line();
  parser.finish();
  if (parser.fault()) {
    rows.addFault(*parser.fault());
  } else if (source.fromPipe && cutShort) {
    rows.addFault({lastLine,
                   "the list stops here without the line end of its last row, as a list does "
                   "whose writer was stopped while it wrote: it is taken as cut short"});
  }
}

}  // namespace vocabolo

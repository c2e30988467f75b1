// The cells of a word list, read and written: this program's one reader
// and one writer of tab-separated and quoted (CSV) cells. Both are its own:
// the reader must say on which line a list goes wrong and why, and hold no
// more than a row however the list is cut, and the writer is the doubling
// of quotes. libcsv, whose strict mode reads RFC 4180 as this reader does,
// is the reference that the tests hold both against.
//
// The rows are read as the list comes, in pieces of any size:
//
// - plain (tsv): one row a line, cells between separators, a quote an
//   ordinary character;
// - quoted (csv, and files with Anki's header lines): RFC 4180 read
//   strictly, as libcsv's strict mode reads it: a cell that begins with a
//   quote goes on to the quote that closes it, across separators and line
//   ends, a doubled quote standing for one; a quote anywhere else is a
//   fault, rather than a guess at what was meant.
//
// A carriage return before a line feed and empty lines belong to no row.
// Cells are handed on as they are, not yet checked as UTF-8. A fault in the
// file's shape (a quote out of place, a quoted cell not closed, a line or a
// cell longer than any word list has) ends the reading; the rows before it
// have been handed on.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vocabolo {

enum class ListFormat { Tsv, Csv };

// Valid while the sink that is handed it runs.
struct ListRow {
  int line = 0;  // the line it begins on, from 1
  std::span<const std::string_view> cells;
};

struct ListFault {
  int line = 0;
  std::string what;
};

// How the rows of a list are written.
struct ListLayout {
  bool quoted = false;  // cells may be quoted
  unsigned char separator = '\t';
};

class ListCellReader {
 public:
  using RowSink = std::function<void(const ListRow&)>;

  // Reads rows written as `layout` says, the first on line `firstLine`.
  ListCellReader(const ListLayout& layout, int firstLine, RowSink sink);

  // The rows' bytes, in pieces of any size.
  void feed(std::string_view bytes);
  // The end of the input: the last line, and the last row.
  void finish();
  // The fault that ended the reading, if one did.
  const std::optional<ListFault>& fault() const { return fault_; }
  // The line being read, from 1.
  int line() const { return line_; }
  // Before finish: the bytes fed so far stop inside a row, with no line end
  // after its last cell.
  bool midRow() const { return layout_.quoted ? state_ != State::RowStart : !pending_.empty(); }

 private:
  enum class State { RowStart, CellStart, Plain, Quoted, AfterQuote, AfterQuoteReturn };

  void feedPlain(std::string_view bytes);
  void splitPlainLine(std::string_view line);
  void feedQuoted(std::string_view bytes);
  // Adds to the cell being read; false (with a fault) when it grows past
  // what a word list holds.
  bool grow(std::string_view text);
  void endCell();
  void endRow();
  void fail(int line, std::string what);

  ListLayout layout_;
  RowSink sink_;
  std::string pending_;  // plain: the start of a line whose end has not come yet
  int line_ = 1;         // the line being read
  State state_ = State::RowStart;
  int rowLine_ = 1;           // where the row being read began
  int cellLine_ = 1;          // where the quoted cell being read began
  std::size_t rowBytes_ = 0;  // of the row being read, quotes and separators too
  bool lastQuoted_ = false;   // the cell just ended was quoted
  // A row's cells side by side in one buffer, used again row after row, so
  // that reading costs no memory allocation a cell.
  std::string cellBytes_;
  std::vector<std::size_t> cellEnds_;
  std::vector<std::string_view> cells_;
  std::optional<ListFault> fault_;
  std::array<bool, 256> ends_{};  // the bytes that end a cell not quoted
};

// Appends `cell` to a row whose cells are separated by `separator`, quoted
// where a reader of quoted cells needs it: when it holds the separator, a
// quote or a line end, or when it is a row's first (`rowStart`) and begins
// with '#', which Anki takes for a comment, and at the top of a file for one
// of its header lines, as Anki's own export quotes it. A quoted cell stands
// between quotes, each of its quotes doubled (RFC 4180).
void appendQuotedCell(std::string_view cell, char separator, bool rowStart, std::string& out);

}  // namespace vocabolo

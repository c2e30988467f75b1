// Reading a word list into rows of cells.
//
// - tsv: one row a line, cells between tabs, a quote an ordinary character;
// - csv: RFC 4180, parsed by libcsv: quoted cells, doubled quotes, commas
//   and line ends inside quotes;
// - a file that begins with Anki's "#key:value" lines is read as Anki writes
//   it: those lines are skipped, "#separator:" picks tab, comma or semicolon
//   (else the format's own), and cells may be quoted as in csv.
//
// A byte order mark at the start, a carriage return before a line feed and
// empty lines belong to no row. Cells are handed on as they are, not yet
// checked as UTF-8. A fault in the file's shape (a quote out of place, a line
// or cell longer than any word list has) ends the reading; the rows before
// it have been handed on.
//
// The rows of a long list can be read in pieces side by side: rowStartAfter
// finds where a row begins, and each piece gets a parser of its own.
#pragma once

#include <csv.h>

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

// How the rows of a list are written, and where they begin.
struct ListLayout {
  std::size_t rowsStart = 0;  // the byte where the first row begins
  int firstLine = 1;          // its line
  bool quoted = false;        // cells may be quoted
  unsigned char separator = '\t';
};

// The layout of the list `text`, read from its top: the byte order mark,
// Anki's lines and empty lines are passed over. An unknown separator is a
// fault.
ListLayout readListLayout(std::string_view text, ListFormat format,
                          std::optional<ListFault>& fault);

// Where the row after the one that goes on at byte `from` begins: past the
// first line end from there on that is not inside a quoted cell, counting
// the quotes from `rowStart`, where a row begins. text.size() when none.
std::size_t rowStartAfter(std::string_view text, const ListLayout& layout, std::size_t rowStart,
                          std::size_t from);

class WordListParser {
 public:
  using RowSink = std::function<void(const ListRow&)>;

  // Reads rows written as `layout` says, the first on line `firstLine`.
  WordListParser(const ListLayout& layout, int firstLine, RowSink sink);
  ~WordListParser();
  WordListParser(const WordListParser&) = delete;
  WordListParser& operator=(const WordListParser&) = delete;

  // Rows, in pieces of any size.
  void feed(std::string_view bytes);
  // The end of the input: the last line, and the last row.
  void finish();
  // The fault that ended the reading, if one did.
  const std::optional<ListFault>& fault() const { return fault_; }
  // The number of the last line read so far.
  int lastLine() const { return line_; }

 private:
  void takeLine(std::string_view line);
  void splitPlainLine(std::string_view line);
  void parseQuotedLine(std::string_view line);
  // A row's cells are kept side by side in one buffer, used again row after
  // row, so that reading costs no memory allocation a cell.
  void addCell(std::string_view text);
  void endRow();
  void fail(int line, std::string what);

  static void onCell(void* cell, std::size_t size, void* self);
  static void onRowEnd(int terminator, void* self);

  ListLayout layout_;
  RowSink sink_;
  std::string pending_;  // the start of a line whose end has not come yet
  int line_ = 0;         // the line being read
  csv_parser parser_{};
  bool parserReady_ = false;
  std::string cellBytes_;
  std::vector<std::size_t> cellEnds_;
  std::vector<std::string_view> cells_;
  std::optional<ListFault> fault_;
};

}  // namespace vocabolo

// Reading a word list into rows of cells, fed in pieces of any size as they
// come from a file or a pipe.
//
// - tsv: one row a line, cells between tabs, a quote an ordinary character;
// - csv: RFC 4180, parsed by libcsv: quoted cells, doubled quotes, commas
//   and line ends inside quotes;
// - a file that begins with Anki's "#key:value" lines is read as Anki writes
//   it: those lines are skipped, "#separator:" picks tab, comma or semicolon
//   (else the format's own), and cells may be quoted as in csv.
//
// A byte order mark at the start is dropped, a carriage return before a line
// feed belongs to the line end, and empty lines are no rows. Cells are handed
// on as they are, not yet checked as UTF-8. A fault in the file's shape (a
// quote out of place, a line or cell longer than any word list has) ends the
// reading; the rows before it have been handed on.
#pragma once

#include <csv.h>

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

class WordListParser {
 public:
  using RowSink = std::function<void(const ListRow&)>;

  WordListParser(ListFormat format, RowSink sink);
  ~WordListParser();
  WordListParser(const WordListParser&) = delete;
  WordListParser& operator=(const WordListParser&) = delete;

  void feed(std::string_view bytes);
  // The end of the input: the last line, and the last row.
  void finish();
  // The fault that ended the reading, if one did.
  const std::optional<ListFault>& fault() const { return fault_; }

 private:
  void takeLine(std::string_view line);
  // A "#key:value" line at the top; false when the line is not one.
  bool takeHeaderLine(std::string_view line);
  void startRows();
  void splitPlainLine(std::string_view line);
  void parseQuotedLine(std::string_view line);
  // A row's cells are kept side by side in one buffer, used again row after
  // row, so that reading costs no memory allocation a cell.
  void addCell(std::string_view text);
  void endRow();
  void fail(int line, std::string what);

  static void onCell(void* cell, std::size_t size, void* self);
  static void onRowEnd(int terminator, void* self);

  ListFormat format_;
  RowSink sink_;
  std::string pending_;  // the start of a line whose end has not come yet
  int line_ = 0;         // the line being read
  bool atStart_ = true;
  bool inHeader_ = true;  // at the top, where Anki's lines may stand
  bool quoted_ = false;   // cells may be quoted
  unsigned char separator_ = '\t';
  std::optional<unsigned char> chosenSeparator_;
  csv_parser parser_{};
  bool parserReady_ = false;
  std::string cellBytes_;
  std::vector<std::size_t> cellEnds_;
  std::vector<std::string_view> cells_;
  std::optional<ListFault> fault_;
};

}  // namespace vocabolo

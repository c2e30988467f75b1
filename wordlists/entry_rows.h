// The rows of a word list turned into entry records as they are read, every
// row checked before any is stored. The first row may name the columns (see
// word_columns.h); every other row becomes one 468-byte record in code page
// 437, each cell in its field, trailing blanks dropped, missing cells blank.
// No more records are kept than a dictionary can take, so memory stays
// bounded however long the list is; the rows past them are still checked
// and counted.
//
// A row is refused, with a fault for each cell that is wrong, for:
// a blank English word; a cell longer than its field once converted; a
// character that code page 437 cannot hold; a control character or a line
// end inside a cell; more cells than columns; bytes that are not UTF-8.
// Accents written apart (a letter, then a combining mark) are composed
// first (platform/unicode_compose.h). The capitals À È Ì Ò Ù, which the
// code page lacks, are written as A' E' I' O' U', two characters each.
//
// The rows of a file with Anki's header lines are notes, whose columns
// anki_columns.h maps to the fields; a fault names the column by its number
// and the field it went to: "column 5 (Sounds like): ...".
// Accents written apart (a letter, then a combining mark) are composed
// first (platform/unicode_compose.h). The capitals À È Ì Ò Ù, which the
// code page lacks, are written as A' E' I' O' U', two characters each.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "store/data_files.h"
#include "store/field_table.h"
#include "wordlists/anki_columns.h"
#include "wordlists/word_columns.h"
#include "wordlists/word_list_parser.h"

namespace vocabolo {

// How many records a reading keeps, and whether a row that repeats the
// English and Italian words of a row before it is left out.
struct RowLimits {
  std::size_t mostRecords = kMaxEntries;
  bool skipRepeated = false;
};

class EntryRows {
 public:
  // `fileName` is how faults name the file.
  EntryRows(const FieldTable& table, std::string fileName, RowLimits limits = {});

  // Whether the first row may name the columns; else they are the table's.
  void allowColumnNames(bool allowed) { mayNameColumns_ = allowed; }
  // The rows are Anki's, their columns taken as `columns` says.
  void useAnkiColumns(AnkiColumns columns) { anki_ = std::move(columns); }
  const std::optional<AnkiColumns>& ankiColumns() const { return anki_; }
  // The cells of the first row of entries, for what the columns are.
  std::size_t firstRowCells() const { return firstRowCells_; }
  void take(const ListRow& row);
  // A fault of the file's shape, from the parser.
  void addFault(const ListFault& fault);

  // The records of the rows kept, in their order, back to back, each
  // recordLength() bytes: at most mostRecords of them, built where they
  // stand. Complete only without faults.
  std::string& records() { return records_; }
  std::size_t recordCount() const { return records_.size() / recordLength_; }
  std::size_t recordLength() const { return recordLength_; }
  // Rows of entries read (not the row of column names).
  std::size_t rowCount() const { return rows_; }
  // Rows left out as repeating an earlier one (with skipRepeated).
  std::size_t repeatedCount() const { return repeated_; }
  // Rows past mostRecords, checked but not kept.
  std::size_t overflowCount() const { return overflow_; }
  // The capitals that code page 437 lacks written as their stand-ins ("E'"
  // for È, see platform/cp437_stand_in.h), in the records kept.
  std::size_t standInCount() const { return standIns_; }
  // "FILE:LINE: column NAME: what", the first kFaultsKept of them.
  std::vector<std::string> faults() const;
  std::size_t faultCount() const { return faultCount_; }

  static constexpr std::size_t kFaultsKept = 20;

 private:
  void takeHeader(const ListRow& row);
  void fault(int line, const std::string& what);
  // The cell in code page 437 without its trailing blanks, `standIns`
  // counting the stand-ins written; false (with `what`) when it cannot be
  // stored.
  bool convert(std::string_view cell, std::string& out, std::string& what,
               std::size_t& standIns) const;
  // For a cell that convert refused: the cell with its accents written apart
  // composed, converted into text_ (what_ saying why not). Kept apart, as
  // the rare case, so that the cells that need it not cost nothing more.
  [[gnu::noinline]] bool convertComposed(std::string_view cell, std::size_t& standIns);
  // Puts the row's cells into `record`, counting the stand-ins written;
  // false when a cell is refused.
  bool fill(const ListRow& row, char* record, std::size_t& standIns);
  // The same for a row of Anki's notes.
  bool fillNote(const ListRow& row, char* record, std::size_t& standIns);
  // Puts `text` into the field of `record`, counting the stand-ins written
  // and setting `english` when it is the English word and not empty; false
  // (with what_ saying why) when it is refused.
  // Inlined into fill's loop over the cells, as it was written there.
  [[gnu::always_inline]] inline bool putField(int field, std::string_view text, char* record,
                                              std::size_t& standIns, bool& english);
  // what_ for a text of `size` characters in a field of `width`.
  [[gnu::noinline]] void tooLong(std::size_t size, int width);

  const FieldTable& table_;
  std::string fileName_;
  RowLimits limits_;
  std::size_t recordLength_;
  std::string blankRecord_;  // every field blank
  ColumnMap columns_;
  std::optional<AnkiColumns> anki_;
  std::vector<std::string> ankiTexts_;  // the cells of a row made of HTML
  std::size_t firstRowCells_ = 0;
  bool mayNameColumns_ = true;
  bool first_ = true;
  bool englishColumn_ = true;  // else the header is refused, and not each row
  std::size_t rows_ = 0, repeated_ = 0, overflow_ = 0, standIns_ = 0;
  std::string records_;
  std::string spare_;                           // a row that is not kept
  std::unordered_set<std::string_view> pairs_;  // the English and Italian words kept, in records_
  std::vector<ListFault> faults_;
  std::size_t faultCount_ = 0;
  std::string text_, what_;  // used again for every cell
  std::string composed_;     // a cell's accents written apart, composed
};

}  // namespace vocabolo

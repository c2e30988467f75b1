// The rows of a word list turned into entry records as they are read, every
// row checked before any is stored. A row's cells become the nine texts of
// an entry by the list's row mapper (row_mapper.h): by its columns, the
// first row perhaps naming them (list_columns.h), or as Anki's notes
// (anki_columns.h). Each row then becomes one 468-byte record in code page
// 437, each text in its field, trailing blanks dropped, missing texts blank.
// No more records are kept than a dictionary can take, so memory stays
// bounded however long the list is; the rows past them are still checked
// and counted.
//
// A row is refused, with a fault for each text that is wrong, named by its
// column as the mapper names it, for: a blank English word; a text longer
// than its field once converted; a character that code page 437 cannot
// hold; a control character or a line end inside a text; bytes that are not
// UTF-8; and for what the mapper finds wrong with the row (more cells than
// columns, a note that cannot be read). How a text becomes code page 437,
// accents written apart composed and the capitals À È Ì Ò Ù written as
// A' E' I' O' U', entry_text.h says.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "store/data_files.h"
#include "store/field_table.h"
#include "wordlists/anki_columns.h"
#include "wordlists/list_cells.h"
#include "wordlists/row_mapper.h"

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
  // The rows are Anki's notes, their columns taken as `columns` says.
  void useAnkiColumns(AnkiColumns columns);
  const AnkiColumns* ankiColumns() const { return anki_; }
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
  void fault(int line, const std::string& what);
  // Puts the texts of the row into `record`, counting the stand-ins
  // written; false when the row is refused.
  bool fill(const ListRow& row, char* record, std::size_t& standIns);
  // Puts `text` into the field of `record`, counting the stand-ins written;
  // false (with what_ saying why) when it is refused.
  bool putField(int field, std::string_view text, char* record, std::size_t& standIns);

  const FieldTable& table_;
  std::string fileName_;
  RowLimits limits_;
  std::size_t recordLength_;
  std::string blankRecord_;  // every field blank
  std::unique_ptr<RowMapper> mapper_;
  const AnkiColumns* anki_ = nullptr;  // the mapper, when the rows are Anki's notes
  MappedRow mapped_;                   // used again for every row
  std::size_t firstRowCells_ = 0;
  bool mayNameColumns_ = true;
  bool first_ = true;
  std::size_t rows_ = 0, repeated_ = 0, overflow_ = 0, standIns_ = 0;
  std::string records_;
  std::string spare_;                           // a row that is not kept
  std::unordered_set<std::string_view> pairs_;  // the English and Italian words kept, in records_
  std::vector<ListFault> faults_;
  std::size_t faultCount_ = 0;
  std::string text_, what_;  // used again for every text
};

}  // namespace vocabolo

// The rows of a word list turned into entry records, every row checked
// before any is stored. The first row may name the columns (see
// word_columns.h); every other row becomes one 468-byte record in code page
// 437, each cell in its field, trailing blanks dropped, missing cells blank.
//
// A row is refused, with a fault for each cell that is wrong, for:
// a blank English word; a cell longer than its field once converted; a
// character that code page 437 cannot hold; a control character or a line
// end inside a cell; more cells than columns; bytes that are not UTF-8.
// The capitals À È Ì Ò Ù, which the code page lacks, are written as A' E'
// I' O' U', two characters each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/field_table.h"
#include "store/record_buffer.h"
#include "tools/word_columns.h"
#include "tools/word_list_parser.h"

namespace vocabolo {

class EntryRows {
 public:
  // `fileName` is how faults name the file.
  EntryRows(const FieldTable& table, std::string fileName);

  void take(const ListRow& row);
  // A fault of the file's shape, from the parser.
  void addFault(const ListFault& fault);

  // For the rows that follow those taken so far, read apart: nothing taken
  // yet, the columns as they stand.
  EntryRows continuation() const;
  // The rows of a continuation, which come after those taken here; their
  // columns are the ones that go on. It counted its lines from 1: they are
  // `lineOffset` further on in the file.
  void append(EntryRows&& later, int lineOffset);

  // The records of the rows in their order; complete only without faults.
  const std::vector<std::string>& records() const { return records_; }
  std::vector<std::string>& records() { return records_; }
  std::size_t rowCount() const { return rows_; }
  // The capitals that code page 437 lacks written as their stand-ins ("E'"
  // for È, see platform/cp437_stand_in.h), in the records.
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

  const FieldTable& table_;
  std::string fileName_;
  ColumnMap columns_;
  bool first_ = true;
  bool englishColumn_ = true;  // else the header is refused, and not each row
  std::size_t rows_ = 0;
  std::size_t standIns_ = 0;
  std::vector<std::string> records_;
  std::vector<ListFault> faults_;
  std::size_t faultCount_ = 0;
  RecordBuffer record_;      // used again for every row
  std::string text_, what_;  // and for every cell
};

}  // namespace vocabolo

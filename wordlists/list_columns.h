// The columns of a word list: the nine fields of an entry under the names
// that vocabolo-export writes in its header, and how vocabolo-import maps a
// file's columns onto the fields.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/field_table.h"
#include "wordlists/row_mapper.h"

namespace vocabolo {

// Field i's name is kColumnNames[i - 1].
inline constexpr std::array<std::string_view, kFieldCount> kColumnNames = {
    "English",          "Italian",          "Sounds like",   "English phrase 1", "English phrase 2",
    "Italian phrase 1", "Italian phrase 2", "Sounds like 1", "Sounds like 2"};

// A name that a person wrote (a header line's key, a column heading), as it
// is matched: without the blanks and tabs around it, in small letters.
std::string matchedName(std::string_view name);

// The field (1-9) that a header cell names, in any case and with blanks
// around it; "Pronunciation" stands for "Sounds like" (1 and 2 too).
std::optional<int> fieldOfColumnName(std::string_view name);

// Column c of the file (from 0) fills field fields[c] (1-9; 0 for a column
// whose name is wrong, which fills none). A fault names a column by the
// field it fills, "column Italian"; a cell past the columns is a fault of
// its row.
class ColumnMap : public RowMapper {
 public:
  // The nine fields in table order, for a file without a header row.
  ColumnMap();
  // The columns that a header row names; `faults` gets one sentence per cell
  // that names no field or a field named before ("column 3: \"Notes\" is
  // not a column of the dictionary"), and one when no cell names the
  // English word.
  ColumnMap(std::span<const std::string_view> header, std::vector<std::string>& faults);

  void map(std::span<const std::string_view> cells, MappedRow& row) override;
  std::string columnOf(const MappedText& text) const override;

 private:
  std::vector<int> fields_;
};

// When `cells` is a header row: every cell names a field, or at least two
// do (the others are then wrong names). Nothing when it is a row of words.
bool looksLikeHeader(std::span<const std::string_view> cells);

}  // namespace vocabolo

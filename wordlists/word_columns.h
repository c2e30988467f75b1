// The columns of a word list: the nine fields of an entry under the names
// that vocabolo-export writes in its header, and how vocabolo-import maps a
// file's columns onto the fields.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/field_table.h"

namespace vocabolo {

// Field i's name is kColumnNames[i - 1].
inline constexpr std::array<std::string_view, kFieldCount> kColumnNames = {
    "English",          "Italian",          "Sounds like",   "English phrase 1", "English phrase 2",
    "Italian phrase 1", "Italian phrase 2", "Sounds like 1", "Sounds like 2"};

// The field (1-9) that a header cell names, in any case and with blanks
// around it; "Pronunciation" stands for "Sounds like" (1 and 2 too).
std::optional<int> fieldOfColumnName(std::string_view name);

// Column c of the file (from 0) fills field fields[c] (1-9).
struct ColumnMap {
  std::vector<int> fields;
  bool fromHeader = false;
  // Column c's name in messages: its field's name, or its number (from 1)
  // when it fills no field.
  std::string name(std::size_t column) const;
  // Whether some column fills field `field` (from 1).
  bool fills(int field) const;
};

// What a header that names no column for the English word is refused with.
inline constexpr const char* kNoEnglishColumn =
    "no column names the English word, which every entry needs";

// The nine fields in table order, for a file without a header row.
ColumnMap tableOrderColumns();

// When `cells` is a header row: every cell names a field, or at least two
// do (the others are then wrong names). Nothing when it is a row of words.
bool looksLikeHeader(std::span<const std::string_view> cells);

// The columns a header row names; `faults` gets one sentence per cell that
// names no field or a field named before ("column 3: \"Notes\" is not a
// column of the dictionary"). A column that `leftOut` names (an Anki file's
// GUID, note type, deck and tags columns) fills no field and is not judged.
ColumnMap columnsFromHeader(std::span<const std::string_view> cells,
                            std::vector<std::string>& faults,
                            const std::function<bool(std::size_t)>& leftOut = nullptr);

}  // namespace vocabolo

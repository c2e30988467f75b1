/*
 * Turns the header cells of a word list into a map from columns to entry fields, numbered from 1,
 * with 0 for a column that fills none. Cells and the dictionary's own column names meet in one
 * normal form, trimmed and in lower case, and both the test for a header row and the building of
 * the map rest on that lookup.
 */
#include "wordlists/word_columns.h"

#include <algorithm>
#include <cctype>

#include "platform/text_trim.h"

namespace vocabolo {

namespace {

std::string normalName(std::string_view name) {
  std::string lower;
  for (char c : trimBlanksAndTabs(name))
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::optional<int> fieldOfColumnName(std::string_view name) {
  std::string wanted = normalName(name);
  constexpr std::string_view kAlias = "pronunciation";
  // Only the start is replaced, so "Pronunciation 2" becomes "sounds like 2" and finds field 9.
  if (wanted.compare(0, kAlias.size(), kAlias) == 0) {
    wanted.replace(0, kAlias.size(), "sounds like");
  }
  for (std::size_t i = 0; i < kColumnNames.size(); ++i) {
    if (wanted == normalName(kColumnNames[i])) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

std::string ColumnMap::name(std::size_t column) const {
  if (column >= fields.size() || fields[column] < 1) return std::to_string(column + 1);
  return std::string(kColumnNames[static_cast<std::size_t>(fields[column] - 1)]);
}

ColumnMap tableOrderColumns() {
  ColumnMap map;
  for (int field = 1; field <= kFieldCount; ++field) map.fields.push_back(field);
  return map;
}

bool looksLikeHeader(std::span<const std::string_view> cells) {
  std::size_t named = 0;
  for (const std::string_view cell : cells) {
    if (fieldOfColumnName(cell)) ++named;
  }
  // One known name among several cells may be just a word of the list; the first test keeps an
  // empty row from passing as 0 == 0.
  return named > 0 && (named == cells.size() || named >= 2);
}

bool ColumnMap::fills(int field) const {
  return std::find(fields.begin(), fields.end(), field) != fields.end();
}

ColumnMap columnsFromHeader(std::span<const std::string_view> cells,
                            std::vector<std::string>& faults,
                            const std::function<bool(std::size_t)>& leftOut) {
  ColumnMap map;
  map.fromHeader = true;
  // Indexed by field number, so slot 0 stays unused.
  std::array<bool, kFieldCount + 1> seen{};
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (leftOut && leftOut(c)) {
      // The 0 holds the column's place, or later columns would shift onto wrong fields.
      map.fields.push_back(0);
      continue;
    }
    const std::string where =
        "column " + std::to_string(c + 1) + ": \"" + std::string(cells[c]) + "\" ";
    const std::optional<int> field = fieldOfColumnName(cells[c]);
    if (!field) {
      faults.push_back(where + "is not a column of the dictionary");
    } else if (seen[static_cast<std::size_t>(*field)]) {
      faults.push_back(where + "names a column already named");
    } else {
      seen[static_cast<std::size_t>(*field)] = true;
    }
    // A repeated name still gets its field, so after a fault two columns can fill the same one.
    map.fields.push_back(field.value_or(0));
  }
  return map;
}

}  // namespace vocabolo

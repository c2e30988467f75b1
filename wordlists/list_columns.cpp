/*
 * Turns the columns of a word list into numbered dictionary fields. Header cells and table names
 * are compared in one folded form, so case and outer blanks don't matter. A ColumnMap fixes the
 * field of each column once, at construction, and map() then applies that list to every row by
 * position.
 */
#include "wordlists/list_columns.h"

#include <algorithm>
#include <cctype>

#include "platform/text_trim.h"

namespace vocabolo {

std::string matchedName(std::string_view name) {
  std::string lower;
  // The cast matters: tolower is undefined for a negative char, which a non-ASCII byte can be.
  for (char c : trimBlanksAndTabs(name))
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::optional<int> fieldOfColumnName(std::string_view name) {
  std::string wanted = matchedName(name);
  constexpr std::string_view kAlias = "pronunciation";
  // Only the prefix is swapped, so a suffix survives: "Pronunciation 2" becomes "sounds like 2",
  // field 9.
  if (wanted.compare(0, kAlias.size(), kAlias) == 0) {
    wanted.replace(0, kAlias.size(), "sounds like");
  }
  for (std::size_t i = 0; i < kColumnNames.size(); ++i) {
    if (wanted == matchedName(kColumnNames[i])) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

bool looksLikeHeader(std::span<const std::string_view> cells) {
  std::size_t named = 0;
  for (const std::string_view cell : cells) {
    if (fieldOfColumnName(cell)) ++named;
  }
  // One match among several cells may be an ordinary word, so "English, inglese" is a row, while a
  // lone "English" is a header.
  return named > 0 && (named == cells.size() || named >= 2);
}

ColumnMap::ColumnMap() {
  for (int field = 1; field <= kFieldCount; ++field) fields_.push_back(field);
}

ColumnMap::ColumnMap(std::span<const std::string_view> header, std::vector<std::string>& faults) {
  std::array<bool, kFieldCount + 1> seen{};
  for (std::size_t c = 0; c < header.size(); ++c) {
    const std::string where =
        "column " + std::to_string(c + 1) + ": \"" + std::string(header[c]) + "\" ";
    const std::optional<int> field = fieldOfColumnName(header[c]);
    if (!field) {
      faults.push_back(where + "is not a column of the dictionary");
    } else if (seen[static_cast<std::size_t>(*field)]) {
      faults.push_back(where + "names a column already named");
    } else {
      seen[static_cast<std::size_t>(*field)] = true;
    }
    // A wrong name still takes a slot, as 0, so that later columns keep their positions.
    fields_.push_back(field.value_or(0));
  }
  if (!seen[1]) faults.push_back("no column names the English word, which every entry needs");
}

void ColumnMap::map(std::span<const std::string_view> cells, MappedRow& row) {
  row.clear();
  bool english = false;
  for (std::size_t c = 0; c < fields_.size() && c < cells.size(); ++c) {
    if (fields_[c] < 1) continue;  // a wrong name, refused with the header
    row.texts.push_back({fields_[c], cells[c], c});
    english = english || fields_[c] == 1;
  }
  // A row too short to reach the English word has it blank.
  const auto englishColumn = std::find(fields_.begin(), fields_.end(), 1);
  // With columns Italian, English, a one-cell row gets an empty field 1 at column index 1.
  if (!english && englishColumn != fields_.end()) {
    row.texts.push_back({1, {}, static_cast<std::size_t>(englishColumn - fields_.begin())});
  }
  if (cells.size() > fields_.size()) {
    row.fault = "column " + std::to_string(fields_.size() + 1) + ": more cells than columns (" +
                std::to_string(fields_.size()) + ")";
  }
}

std::string ColumnMap::columnOf(const MappedText& text) const {
  return "column " + std::string(kColumnNames[static_cast<std::size_t>(text.field - 1)]);
}

}  // namespace vocabolo

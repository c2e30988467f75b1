// How the cells of a word list's row become the texts of an entry's nine
// fields: by the list's columns (list_columns.h), or as the fields of one of
// Anki's notes (anki_columns.h). What the texts then become, a record in
// code page 437 with a fault for each text it cannot hold, is the same for
// both (entry_rows.h).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vocabolo {

// The text of one field and where it came from.
struct MappedText {
  int field = 0;           // 1-9
  std::string_view text;   // in UTF-8, as the list gives it
  std::size_t column = 0;  // the file's column, from 0
};

// What a mapper makes of a row.
struct MappedRow {
  // The texts in the order their faults are told; a field that no column
  // fills has none. The English word's text, when there is one, must not
  // be blank.
  std::vector<MappedText> texts;
  // The fault of the row as a whole, told after those of the texts:
  // "column 10: more cells than columns (9)".
  std::optional<std::string> fault;

  void clear() {
    texts.clear();
    fault.reset();
  }
};

class RowMapper {
 public:
  virtual ~RowMapper() = default;

  // The texts of a row's `cells` into `row`; they stay valid until the next
  // call, while the cells do.
  virtual void map(std::span<const std::string_view> cells, MappedRow& row) = 0;
  // How a fault of `text` names its column: "column English", "column 5
  // (Sounds like)".
  virtual std::string columnOf(const MappedText& text) const = 0;
};

}  // namespace vocabolo

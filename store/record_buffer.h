// One entry record in memory, seen field by field and block by block. Texts
// are CP437 bytes placed left-justified and blank-padded to the field's width
// (cut when longer); a blanked record is all zero bytes, and a new buffer
// starts blanked.
#pragma once

#include <string>
#include <string_view>

#include "store/field_table.h"

namespace vocabolo {

class RecordBuffer {
 public:
  explicit RecordBuffer(const FieldTable& table);

  // Puts `text` into stored field i (1-based); display-only fields are ignored.
  void putField(int i, std::string_view text);
  // Field i's bytes at their full width, trailing blanks kept ("" for display-only).
  std::string takeField(int i) const;
  // Fills the record with zero bytes, block by block.
  void blank();
  // Every field set from the empty text: all blanks.
  void clearToBlanks();
  // Block k's bytes (1-8; empty for an empty block).
  std::string_view block(int k) const;
  // True when every byte of block k is zero: the record was deleted.
  bool blockIsZero(int k) const;

  std::string& bytes() { return bytes_; }
  const std::string& bytes() const { return bytes_; }
  const FieldTable& table() const { return *table_; }

 private:
  const FieldTable* table_;
  std::string bytes_;
};

// Field i's bytes at their full width within `record`, an entry record laid
// out by `table` ("" for display-only).
inline std::string_view fieldIn(const FieldTable& table, std::string_view record, int i) {
  const int offset = table.offset(i);
  if (offset < 0) return {};  // display-only
  return record.substr(static_cast<std::size_t>(offset),
                       static_cast<std::size_t>(table.field(i).width));
}

// `text` left-justified in `width` characters: blank-padded, cut when longer.
std::string padded(std::string_view text, int width);

}  // namespace vocabolo

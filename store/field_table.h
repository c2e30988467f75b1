// The field table: nine fields, each with a width, a screen place and a type
// code, define the entry record. Loading the table computes the record length,
// where each stored field lies in the record and the record blocks (runs of
// whole fields of at most 255 bytes) that the anywhere search looks in.
//
// Record layout with the vocabulary table (468 bytes, no separators):
//   field   1   2   3   4   5    6    7    8    9
//   offset  0  20  40  60  128  196  264  332  400
//   width  20  20  20  68   68   68   68   68   68
// blocks: 1 = fields 1-5 (196 bytes), 2 = fields 6-8 (204), 3 = field 9 (68), 4-8 empty.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace vocabolo {

inline constexpr int kFieldCount = 9;
inline constexpr int kKeyLength = 20;
inline constexpr int kRecordBlockCount = 8;
inline constexpr int kMaxBlockSize = 255;

// What a field holds.
enum class FieldType {
  Text,         // "A"
  Numeric,      // "N": searched and sorted by the number it begins with
  DisplayOnly,  // "Z": shown on the screen, not stored in the record
};

// The type's code in the field table: "A", "N" or "Z" (the sort job names
// its key's type so).
constexpr std::string_view fieldTypeCode(FieldType type) {
  switch (type) {
    case FieldType::Text:
      return "A";
    case FieldType::Numeric:
      return "N";
    case FieldType::DisplayOnly:
      return "Z";
  }
  return "A";
}

struct FieldDef {
  int width = 0;
  int column = 0;  // the frame corner; the text starts one column right
  int row = 0;     // the frame line; the text is on the row below
  FieldType type = FieldType::Text;
};

// The nine rows of the vocabulary entry, in field order.
// width, column, row, type: the entry screen's nine boxes, field 1 the key.
inline constexpr std::array<FieldDef, kFieldCount> kVocabularyFields = {{
    {20, 5, 5, FieldType::Text},   // English word (the key)
    {20, 29, 5, FieldType::Text},  // Italian word
    {20, 53, 5, FieldType::Text},  // sounds like
    {68, 5, 9, FieldType::Text},   // English phrase, line 1
    {68, 5, 10, FieldType::Text},  // English phrase, line 2
    {68, 5, 14, FieldType::Text},  // Italian phrase, line 1
    {68, 5, 15, FieldType::Text},  // Italian phrase, line 2
    {68, 5, 19, FieldType::Text},  // pronunciation, line 1
    {68, 5, 20, FieldType::Text},  // pronunciation, line 2
}};

// The record length of a table: the widths of its stored fields.
constexpr int storedLength(std::span<const FieldDef> rows) {
  int length = 0;
  for (const FieldDef& row : rows) length += row.type != FieldType::DisplayOnly ? row.width : 0;
  return length;
}

// The length of an entry record of "VOCABOLO.DAT", which the vocabulary
// table lays out.
inline constexpr int kRecordLength = storedLength(kVocabularyFields);
static_assert(kRecordLength == 468);

class FieldTable {
 public:
  // Loads the rows (field 1 first) and computes the record view.
  explicit FieldTable(std::span<const FieldDef> rows = kVocabularyFields);

  int fieldCount() const { return static_cast<int>(rows_.size()) - 1; }
  // Field i, 1-based.
  const FieldDef& field(int i) const { return rows_.at(i); }
  bool isStored(int i) const { return field(i).type != FieldType::DisplayOnly; }
  // Byte offset of field i in the record; -1 for a display-only field.
  int offset(int i) const { return offsets_.at(i); }
  int recordLength() const { return recordLength_; }
  // Block k (1-8): its first byte and its size (0 for an empty block).
  int blockStart(int k) const { return blockStarts_.at(k); }
  int blockSize(int k) const { return blockSizes_.at(k); }

 private:
  std::vector<FieldDef> rows_;  // index 0 unused
  std::vector<int> offsets_;    // index 0 unused
  int recordLength_ = 0;
  std::array<int, kRecordBlockCount + 1> blockStarts_{};
  std::array<int, kRecordBlockCount + 1> blockSizes_{};
};

}  // namespace vocabolo

#include "store/field_table.h"

#include <stdexcept>

namespace vocabolo {

// width, column, row, type: the entry screen's nine boxes, field 1 the key.
const std::array<FieldDef, kFieldCount> kVocabularyFields = {{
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

FieldTable::FieldTable(std::span<const FieldDef> rows) {
  rows_.reserve(rows.size() + 1);
  rows_.emplace_back();
  rows_.insert(rows_.end(), rows.begin(), rows.end());
  offsets_.assign(rows_.size(), -1);

  for (int i = 1; i <= fieldCount(); ++i) {
    if (isStored(i)) recordLength_ += field(i).width;
  }

  // Whole fields fill a block until the next one would take it past 255
  // bytes; that field opens the next block. Offsets simply run on.
  int k = 1;
  int end = 0;
  for (int i = 1; i <= fieldCount(); ++i) {
    if (!isStored(i)) continue;
    const int width = field(i).width;
    if (width + blockSizes_[k] > kMaxBlockSize) {
      ++k;
      if (k > kRecordBlockCount) throw std::length_error("field table needs more than 8 blocks");
      blockStarts_[k] = end;
    }
    offsets_[i] = end;
    blockSizes_[k] += width;
    end += width;
  }
  // Empty blocks after the last one start at the end of the record.
  for (int j = k + 1; j <= kRecordBlockCount; ++j) blockStarts_[j] = end;
}

}  // namespace vocabolo

#include "store/field_table.h"

#include <stdexcept>

namespace vocabolo {

FieldTable::FieldTable(std::span<const FieldDef> rows) {
  rows_.reserve(rows.size() + 1);
  rows_.emplace_back();
  rows_.insert(rows_.end(), rows.begin(), rows.end());
  offsets_.assign(rows_.size(), -1);

  recordLength_ = storedLength(rows);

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

/*
 * Holds one record as a flat run of bytes laid out by a FieldTable, which gives the place of each
 * field and block. A new buffer is all zero bytes; putField fills a field out with spaces, so a
 * record of zeros and one of blank fields differ, and blockIsZero tells them apart.
 */
#include "store/record_buffer.h"
#include "store/zero_bytes.h"

#include <algorithm>
#include <cstring>

namespace vocabolo {

std::string padded(std::string_view text, int width) {
  // Cuts as well as pads: "abc" becomes "ab" at width 2 and "abc  " at width 5. A negative width
  // counts as 0.
  std::string out(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  out.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return out;
}

RecordBuffer::RecordBuffer(const FieldTable& table)
    : table_(&table), bytes_(static_cast<std::size_t>(table.recordLength()), '\0') {}

void RecordBuffer::putField(int i, std::string_view text) {
  if (!table_->isStored(i)) return;
  // In place: an import puts hundreds of thousands of fields.
  const auto width = static_cast<std::size_t>(table_->field(i).width);
  const std::size_t kept = std::min(text.size(), width);
  char* field = bytes_.data() + table_->offset(i);
  // memmove, not memcpy, allows text to be a view into this same buffer.
  if (kept > 0) std::memmove(field, text.data(), kept);  // an empty text may have no data
  std::memset(field + kept, ' ', width - kept);
}

std::string RecordBuffer::takeField(int i) const {
  return std::string(fieldIn(*table_, bytes_, i));
}

void RecordBuffer::blank() {
  for (int k = 1; k <= kRecordBlockCount; ++k) {
    std::fill_n(bytes_.begin() + table_->blockStart(k), table_->blockSize(k), '\0');
  }
}

void RecordBuffer::clearToBlanks() {
  for (int i = 1; i <= table_->fieldCount(); ++i) putField(i, {});
}

std::string_view RecordBuffer::block(int k) const {
  return std::string_view(bytes_).substr(static_cast<std::size_t>(table_->blockStart(k)),
                                         static_cast<std::size_t>(table_->blockSize(k)));
}

bool RecordBuffer::blockIsZero(int k) const {
  return allZero(block(k));
}

}  // namespace vocabolo

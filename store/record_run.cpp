/*
 * Fills one buffer with consecutive records in a single file read, and splits long walks into
 * parts.
 */
#include "store/record_run.h"

#include <algorithm>
#include <span>

namespace vocabolo {

void RecordRun::read(RecordFile& file, std::int64_t first, std::int64_t count) {
  // Set again only after the read, so one that throws leaves no record held.
  count_ = 0;
  if (count < 1) return;
  recordLength_ = static_cast<std::size_t>(file.recordLength());
  const std::size_t size = static_cast<std::size_t>(count) * recordLength_;
  if (size > room_) {
    // Every byte is read or zeroed before it is looked at: no clearing first.
    bytes_.reset();
    bytes_ = std::make_unique_for_overwrite<char[]>(size);
    room_ = size;
  }
  file.readRecords(first, std::span<char>(bytes_.get(), size));
  first_ = first;
  count_ = count;
}

void RecordRun::readPart(RecordFile& file, std::int64_t n, std::int64_t last) {
  // 468-byte records come 2240 to a part; one longer than a part still counts as 1.
  const auto inAPart = static_cast<std::int64_t>(
      std::max<std::size_t>(kPartBytes / static_cast<std::size_t>(file.recordLength()), 1));
  read(file, n, std::min(inAPart, last - n + 1));
}

}  // namespace vocabolo

// Records of a RecordFile read together, back to back in one buffer: a walk
// over many records (a printout, a search, an export, the index walked
// whole) reads them in one call, or in a few parts of about a megabyte, and
// then looks at each where it stands. A run holds what the file held when
// it was read, zero bytes past the file's end; its buffer is kept from read
// to read, and grows only for a longer run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "store/record_file.h"

namespace vocabolo {

class RecordRun {
 public:
  // About this many bytes make a part of a walk in record order.
  static constexpr std::size_t kPartBytes = std::size_t{1} << 20;

  // Reads `count` records of `file` from record `first` on (none when count
  // is below 1). A read that fails leaves the run empty.
  void read(RecordFile& file, std::int64_t first, std::int64_t count);
  // For a walk in record order that has come to record n of `last`: the
  // records from n on, as many as a part holds, up to `last`.
  void readPart(RecordFile& file, std::int64_t n, std::int64_t last);
  void clear() { count_ = 0; }

  std::int64_t count() const { return count_; }
  bool holds(std::int64_t n) const { return n >= first_ && n - first_ < count_; }
  // Record n, which the run holds.
  std::string_view record(std::int64_t n) const {
    return {bytes_.get() + static_cast<std::size_t>(n - first_) * recordLength_, recordLength_};
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t room_ = 0;
  std::size_t recordLength_ = 0;
  std::int64_t first_ = 1;
  std::int64_t count_ = 0;
};

}  // namespace vocabolo

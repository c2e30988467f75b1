#include "zsort/entry_keys.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/number_text.h"

namespace vocabolo {
namespace {

constexpr std::uint64_t kBlockBytes = 1 << 20;

// A key like "0E399" is 0 times infinity; such a key counts as no number, so
// that every key has a place in the order.
double keyNumber(std::string_view key) {
  const double value = leadingNumber(key);
  return std::isnan(value) ? 0.0 : value;
}

}  // namespace

EntryKeys readEntryKeys(FileSystem& files, const SortJob& job) {
  const std::unique_ptr<RandomFile> file = files.openForReading(job.entryFile);
  const std::uint64_t size = file->length();
  const auto recordLength = static_cast<std::uint64_t>(job.recordLength);
  const std::uint64_t count = (size + recordLength - 1) / recordLength;
  if (count > static_cast<std::uint64_t>(kMaxEntries)) {
    throw SortFailure(printable(job.entryFile) + " holds " + std::to_string(count) +
                      " records, more than " + std::to_string(kMaxEntries));
  }

  EntryKeys keys;
  keys.type = job.keyType;
  keys.width = job.keyWidth;
  keys.count = static_cast<int>(count);
  const auto width = static_cast<std::uint64_t>(job.keyWidth);
  const auto offset = static_cast<std::uint64_t>(job.keyOffset);
  keys.bytes.assign(count * width, '\0');

  // Each block is [start, end) of the file; copy the part of every key that
  // lies in it, since a key may straddle two blocks.
  std::string block(std::min(size, kBlockBytes), '\0');
  for (std::uint64_t start = 0; start < size;) {
    const std::size_t got =
        file->readAt(start, block.data(), std::min<std::uint64_t>(block.size(), size - start));
    if (got == 0) break;  // the file shrank while we read: the rest reads as zeros
    const std::uint64_t end = start + got;
    for (std::uint64_t p = start / recordLength; p < count; ++p) {
      const std::uint64_t keyBegin = p * recordLength + offset;
      if (keyBegin >= end) break;
      const std::uint64_t from = std::max(keyBegin, start);
      const std::uint64_t to = std::min(keyBegin + width, end);
      if (from < to) {
        std::memcpy(keys.bytes.data() + p * width + (from - keyBegin),
                    block.data() + (from - start), to - from);
      }
    }
    start = end;
  }

  if (keys.type == KeyType::Number) {
    keys.numbers.reserve(count);
    for (int i = 0; i < keys.count; ++i) keys.numbers.push_back(keyNumber({keys.key(i), width}));
  }
  return keys;
}

}  // namespace vocabolo

#include "zsort/sorted_list.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/text_order.h"
#include "store/sorted_list_format.h"

namespace vocabolo {

namespace {

// What the sort moves about: a record's index (from 0) and the start of its
// key as one number that orders as the key does, so that most comparisons
// take a single integer compare and no look into the key bytes.
struct SortItem {
  std::uint64_t head;
  std::uint32_t index;
};

constexpr std::size_t kHeadBytes = sizeof(std::uint64_t);

// The key's first eight bytes, big-endian: unsigned byte order. A key
// narrower than eight bytes is zero-filled, alike for every key.
std::uint64_t textHead(const char* key, std::size_t width) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < kHeadBytes; ++i) {
    head = head << 8 | (i < width ? static_cast<unsigned char>(key[i]) : 0u);
  }
  return head;
}

// A number's bits turned so that unsigned order is the order of the values:
// negatives have every bit flipped, the others the sign bit set. Adding 0
// makes -0 into 0 first, so the two stay equal.
std::uint64_t numberHead(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value + 0.0);
  return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

std::vector<std::int16_t> positionsOf(const std::vector<SortItem>& items) {
  std::vector<std::int16_t> positions;
  positions.reserve(items.size());
  for (const SortItem& item : items) positions.push_back(static_cast<std::int16_t>(item.index + 1));
  return positions;
}

// The first eight bytes of a key's bases (text_order.h), as textHead takes
// a key's own bytes.
std::uint64_t baseHead(const char* key, std::size_t width) {
  char head[kHeadBytes + 1] = {};  // a last base of two bytes may run one over
  std::size_t length = 0;
  for (std::size_t i = 0; i < width && length < kHeadBytes; ++i) {
    for (char byte : textOrderBase(static_cast<std::uint8_t>(key[i]))) head[length++] = byte;
  }
  return textHead(head, std::min(length, kHeadBytes));
}

// Text keys with accented letters sort by their bases first, then by their
// bytes: the head is the start of the bases, and a tie goes on in the whole
// text order.
std::vector<std::int16_t> sortByTextOrder(const EntryKeys& keys) {
  const auto width = static_cast<std::size_t>(keys.width);
  std::vector<SortItem> items(static_cast<std::size_t>(keys.count));
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i] = {baseHead(keys.key(static_cast<int>(i)), width), static_cast<std::uint32_t>(i)};
  }
  std::sort(items.begin(), items.end(), [&keys, width](const SortItem& a, const SortItem& b) {
    if (a.head != b.head) return a.head < b.head;
    const int order = compareTextOrder({keys.key(static_cast<int>(a.index)), width},
                                       {keys.key(static_cast<int>(b.index)), width});
    if (order != 0) return order < 0;
    return a.index < b.index;
  });
  return positionsOf(items);
}

}  // namespace

std::vector<std::int16_t> sortPositions(const EntryKeys& keys) {
  const auto width = static_cast<std::size_t>(keys.width);
  const bool text = keys.type == KeyType::Text;
  if (text && !sortsAsBytes(keys.bytes)) return sortByTextOrder(keys);
  std::vector<SortItem> items(static_cast<std::size_t>(keys.count));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int index = static_cast<int>(i);
    items[i] = {text ? textHead(keys.key(index), width) : numberHead(keys.numbers[i]),
                static_cast<std::uint32_t>(i)};
  }
  // Text keys wider than the head compare on in their bytes. A tie is broken
  // by the index, which gives record order for equal keys without the cost
  // of a stable sort.
  const std::size_t rest = text && width > kHeadBytes ? width - kHeadBytes : 0;
  std::sort(items.begin(), items.end(), [&keys, rest](const SortItem& a, const SortItem& b) {
    if (a.head != b.head) return a.head < b.head;
    if (rest != 0) {
      const int byBytes = std::memcmp(keys.key(static_cast<int>(a.index)) + kHeadBytes,
                                      keys.key(static_cast<int>(b.index)) + kHeadBytes, rest);
      if (byBytes != 0) return byBytes < 0;
    }
    return a.index < b.index;
  });
  return positionsOf(items);
}

std::string encodeSortedList(const std::vector<std::int16_t>& positions) {
  std::string bytes;
  bytes.reserve(positions.size() * kSortedListEntryBytes);
  for (std::int16_t position : positions) appendSortedListEntry(bytes, position);
  return bytes;
}

}  // namespace vocabolo

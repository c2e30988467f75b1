// One node of the index file "VOCABOLO.ISI", 25 bytes (kKeyLength + 5):
//   offset 0   2 bytes  left    16-bit signed, little-endian; 0 = no child
//   offset 2   2 bytes  right   16-bit signed, little-endian; 0 = no child
//   offset 4  20 bytes  key     CP437, left-justified, blank-padded
//   offset 24  1 byte   status  'A' active, 'D' deleted
// Node n is record n of the index file and belongs to entry record n.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/coding.h"
#include "store/field_table.h"

namespace vocabolo {

inline constexpr int kNodeLength = kKeyLength + 5;
inline constexpr int kNodeLeftOffset = 0;
inline constexpr int kNodeRightOffset = 2;
inline constexpr int kNodeKeyOffset = 4;
inline constexpr int kNodeStatusOffset = kNodeKeyOffset + kKeyLength;
static_assert(kNodeRightOffset == kNodeLeftOffset + kUint16Bytes);
static_assert(kNodeKeyOffset == kNodeRightOffset + kUint16Bytes);
static_assert(kNodeLength == 25);
static_assert(kNodeStatusOffset + 1 == kNodeLength);

inline constexpr char kNodeActive = 'A';
inline constexpr char kNodeDeleted = 'D';

struct IndexNode {
  std::int16_t left = 0;
  std::int16_t right = 0;
  std::string key = std::string(kKeyLength, ' ');
  char status = kNodeActive;
};

// Missing bytes of a short `record` read as zeros.
IndexNode decodeIndexNode(std::string_view record);
// The same into an existing node, reusing its key's storage (the tree walks
// decode one node per step).
void decodeIndexNode(std::string_view record, IndexNode& node);
// The 25 bytes of `node`; its key is blank-padded or cut to 20 characters.
std::string encodeIndexNode(const IndexNode& node);

// Keys compare byte by byte as unsigned codes; the first differing byte
// decides, and a prefix sorts before the longer text. Negative, 0 or positive.
int compareKeys(std::string_view a, std::string_view b);

}  // namespace vocabolo

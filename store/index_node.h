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

#include "store/field_table.h"

namespace vocabolo {

inline constexpr int kNodeLength = kKeyLength + 5;
static_assert(kNodeLength == 25);

inline constexpr char kNodeActive = 'A';
inline constexpr char kNodeDeleted = 'D';

struct IndexNode {
  std::int16_t left = 0;
  std::int16_t right = 0;
  std::string key = std::string(kKeyLength, ' ');
  char status = kNodeActive;
};

IndexNode decodeIndexNode(std::string_view record);
std::string encodeIndexNode(const IndexNode& node);

// Keys compare byte by byte as unsigned codes; a prefix sorts first.
int compareKeys(std::string_view a, std::string_view b);

}  // namespace vocabolo

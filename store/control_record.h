// The control file "VOCABOLO.MAP": one record of 56 bytes.
//   offset 0  2 bytes  rootNode     16-bit signed, little-endian; 0 = empty tree
//   offset 2  2 bytes  nodesUsed    highest node (and entry record) number handed out
//   offset 4  2 bytes  activeCount  entries not deleted
//   offset 6 50 bytes  reserved     never read; written back as they stand
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/coding.h"

namespace vocabolo {

inline constexpr int kControlRecordLength = 56;
inline constexpr int kControlRootOffset = 0;
inline constexpr int kControlNodesUsedOffset = 2;
inline constexpr int kControlActiveCountOffset = 4;
inline constexpr int kControlReservedOffset = 6;
static_assert(kControlNodesUsedOffset == kControlRootOffset + kUint16Bytes);
static_assert(kControlActiveCountOffset == kControlNodesUsedOffset + kUint16Bytes);
static_assert(kControlReservedOffset == kControlActiveCountOffset + kUint16Bytes);
static_assert(kControlReservedOffset + 50 == kControlRecordLength);

struct ControlValues {
  std::int16_t rootNode = 0;
  std::int16_t nodesUsed = 0;
  std::int16_t activeCount = 0;
};

// Reads the three numbers from a record (missing bytes read as zeros).
ControlValues decodeControlRecord(std::string_view record);

// Puts the three numbers into offsets 0, 2 and 4 of `record`, which is made
// 56 bytes long (zero bytes added); the reserved bytes stay as they stand.
void encodeControlRecord(const ControlValues& values, std::string& record);

// The 16-bit number at `offset` of a record (platform/coding.h). Reading
// beyond the end of `bytes` gives zero bytes, as for a record cut short.
std::int16_t readInt16(std::string_view bytes, std::size_t offset);
// `bytes` must hold offset + 2 bytes.
void writeInt16(std::string& bytes, std::size_t offset, std::int16_t value);

}  // namespace vocabolo

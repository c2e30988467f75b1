/*
 * Converts the control record between raw bytes and its three numbers, reading leniently and
 * writing strictly.
 */
#include "store/control_record.h"

#include <stdexcept>

#include "platform/coding.h"

namespace vocabolo {

std::int16_t readInt16(std::string_view bytes, std::size_t offset) {
  // Starts as zeros, so a record of three bytes still gives nodesUsed its low byte, with a zero
  // high byte.
  char number[kUint16Bytes] = {};
  for (std::size_t i = 0; i < kUint16Bytes && offset + i < bytes.size(); ++i) {
    number[i] = bytes[offset + i];
  }
  return decodeInt16(number);
}

void writeInt16(std::string& bytes, std::size_t offset, std::int16_t value) {
  // Checked first, because encodeInt16 writes through a bare pointer.
  if (offset + kUint16Bytes > bytes.size()) throw std::out_of_range("a number past the record");
  encodeInt16(bytes.data() + offset, value);
}

ControlValues decodeControlRecord(std::string_view record) {
  return {readInt16(record, kControlRootOffset), readInt16(record, kControlNodesUsedOffset),
          readInt16(record, kControlActiveCountOffset)};
}

void encodeControlRecord(const ControlValues& values, std::string& record) {
  // Must precede the writes, which need the room; a longer record is cut to 56 bytes.
  record.resize(kControlRecordLength, '\0');
  writeInt16(record, kControlRootOffset, values.rootNode);
  writeInt16(record, kControlNodesUsedOffset, values.nodesUsed);
  writeInt16(record, kControlActiveCountOffset, values.activeCount);
}

}  // namespace vocabolo

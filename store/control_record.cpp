#include "store/control_record.h"

namespace vocabolo {

std::int16_t readInt16(std::string_view bytes, std::size_t offset) {
  auto byteAt = [&](std::size_t i) -> unsigned {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
  };
  const unsigned value = byteAt(offset) | (byteAt(offset + 1) << 8);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

void writeInt16(std::string& bytes, std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes.at(offset) = static_cast<char>(bits & 0xFF);
  bytes.at(offset + 1) = static_cast<char>(bits >> 8);
}

ControlValues decodeControlRecord(std::string_view record) {
  return {readInt16(record, kControlRootOffset), readInt16(record, kControlNodesUsedOffset),
          readInt16(record, kControlActiveCountOffset)};
}

void encodeControlRecord(const ControlValues& values, std::string& record) {
  record.resize(kControlRecordLength, '\0');
  writeInt16(record, kControlRootOffset, values.rootNode);
  writeInt16(record, kControlNodesUsedOffset, values.nodesUsed);
  writeInt16(record, kControlActiveCountOffset, values.activeCount);
}

}  // namespace vocabolo

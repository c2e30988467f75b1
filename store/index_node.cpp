/*
 * Converts index nodes between 25-byte records and IndexNode, and gives the order of their keys.
 */
#include "store/index_node.h"

#include <algorithm>
#include <cstring>

#include "store/control_record.h"
#include "store/record_buffer.h"

namespace vocabolo {

void decodeIndexNode(std::string_view record, IndexNode& node) {
  node.left = readInt16(record, kNodeLeftOffset);
  node.right = readInt16(record, kNodeRightOffset);
  // substr() throws when it starts past the end, so a record that stops before the key gives an
  // empty one, zero-filled below.
  const std::string_view key =
      record.size() > kNodeKeyOffset ? record.substr(kNodeKeyOffset, kKeyLength) : "";
  node.key.assign(key);
  node.key.resize(kKeyLength, '\0');
  node.status = record.size() > kNodeStatusOffset ? record[kNodeStatusOffset] : '\0';
}

IndexNode decodeIndexNode(std::string_view record) {
  IndexNode node;
  decodeIndexNode(record, node);
  return node;
}

std::string encodeIndexNode(const IndexNode& node) {
  std::string record(kNodeLength, '\0');
  writeInt16(record, kNodeLeftOffset, node.left);
  writeInt16(record, kNodeRightOffset, node.right);
  // Exactly 20 bytes replace 20, so the status stays at its offset.
  record.replace(kNodeKeyOffset, kKeyLength, padded(node.key, kKeyLength));
  record[kNodeStatusOffset] = node.status;
  return record;
}

int compareKeys(std::string_view a, std::string_view b) {
  // memcmp compares as unsigned char, which is the code-page order.
  const std::size_t shorter = std::min(a.size(), b.size());
  // An empty view may hold a null pointer, which memcmp must not be given.
  const int common = shorter == 0 ? 0 : std::memcmp(a.data(), b.data(), shorter);
  if (common != 0) return common < 0 ? -1 : 1;
  // "CASA" and "CASALE" agree over four bytes, so the shorter sorts first: -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace vocabolo

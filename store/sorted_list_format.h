// The sorted list "SRTDLIST.FW3" that zsort leaves for the report: every
// record position of the entry file, once, in the order of the records'
// keys, with nothing before or after.
//   offset 2(i-1)  2 bytes  the record at place i of the order: 16-bit
//                           signed, little-endian, 1 to 32767
// Its length is twice the entry file's count of records, a last record cut
// short counted in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/coding.h"
#include "store/control_record.h"
#include "store/data_files.h"

namespace vocabolo {

inline constexpr int kSortedListEntryBytes = kUint16Bytes;
// A list holds at most kMaxEntries records, as its entries are 16-bit signed.

// The record position an entry of the list holds; `entry` is its 2 bytes.
inline std::int16_t sortedListRecord(std::string_view entry) {
  return entry.size() >= kUint16Bytes ? decodeInt16(entry.data()) : readInt16(entry, 0);
}

// Appends the entry of record position `record` to `list`.
inline void appendSortedListEntry(std::string& list, std::int16_t record) {
  const std::size_t at = list.size();
  list.resize(at + kSortedListEntryBytes);
  writeInt16(list, at, record);
}

}  // namespace vocabolo

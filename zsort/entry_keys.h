// The key fields of every record of an entry file, gathered in one pass for
// sorting. The file is read front to back in large blocks; only the key bytes
// are kept, so memory stays at the keys plus one block whatever the record
// length.
//
// Every record position is there, 1 to count: deleted records (all zero
// bytes) as well, and a last record cut short, whose missing bytes read as
// zeros just as the report reads a record beyond the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/sorted_list_format.h"
#include "zsort/sort_job.h"

namespace vocabolo {

struct EntryKeys {
  KeyType type = KeyType::Text;
  int width = 0;
  int count = 0;
  // count * width bytes: the key of record position p (from 1) begins at
  // (p - 1) * width.
  std::string bytes;
  // Number keys only: the number each key's text begins with (0 when it
  // begins with none; a text too large to be a number reads as 0 too).
  std::vector<double> numbers;

  const char* key(int index) const {
    return bytes.data() + std::size_t(index) * std::size_t(width);
  }
};

// Reads the keys of `job`'s entry file. Throws the file system's
// RunTimeError when the file cannot be read, and SortFailure when it holds
// more than kMaxEntries records.
EntryKeys readEntryKeys(FileSystem& files, const SortJob& job);

}  // namespace vocabolo

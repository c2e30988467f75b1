// The dictionary of the current directory, changed with the store's own
// operations as the Add and Delete screens change it, to prepare a test.
// Nothing is synced to the disk: a test's dictionary need not survive a crash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/trap.h"
#include "store/field_table.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "store/record_file.h"
#include "tests/support/faulty_file_system.h"

namespace vocabolo::testing {

// One dictionary entry's field texts, field 1 first (missing ones are empty).
using EntryTexts = std::vector<std::string>;

class TestDictionary {
 public:
  TestDictionary();

  // Adds an entry as Add does; returns its record number.
  std::int16_t add(const EntryTexts& entry);
  // Deletes the match-th active entry with the key, as Delete does; false
  // when there is no such entry.
  bool remove(const std::string& key, int match = 1);
  // Deletes the entry at a record position.
  bool removeAt(std::int16_t position);

 private:
  bool removeCurrent();

  PosixFileSystem posixFiles_;
  FaultyFileSystem files_;
  Trap trap_;
  IndexState state_;
  FieldTable table_;
  RecordFile entryFile_;
  KeyIndex index_;
  RecordBuffer record_;
};

}  // namespace vocabolo::testing

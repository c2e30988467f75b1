/*
 * Reads the entry file of the current directory into a sorted list of whole records, compares two
 * such lists, and looks each entry up through the key index. The sorting in entriesOnDisk is what
 * missingFrom relies on. The lookup opens the files afresh, so it tests what is stored in them.
 */
#include "fuzz/dictionary_entries.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/file_system.h"
#include "platform/trap.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/key_index.h"
#include "store/record_file.h"

namespace vocabolo::fuzz {

namespace {

constexpr auto kRecordBytes = static_cast<std::size_t>(kRecordLength);

std::string fileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// All-zero records are deleted ones and are left out, as is an incomplete record at the end: two
// and a half records give at most two entries. An unreadable file gives an empty list.
Entries entriesOnDisk() {
  const std::string bytes = fileBytes(kEntryFileName);
  Entries entries;
  for (std::size_t at = 0; at + kRecordBytes <= bytes.size(); at += kRecordBytes) {
    std::string record = bytes.substr(at, kRecordBytes);
    if (record.find_first_not_of('\0') != std::string::npos) entries.push_back(std::move(record));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Both lists must be sorted. Duplicates count: an entry three times in `from` and once in `to`
// comes back twice.
Entries missingFrom(const Entries& from, const Entries& to) {
  Entries missing;
  std::set_difference(from.begin(), from.end(), to.begin(), to.end(), std::back_inserter(missing));
  return missing;
}

std::string keyOf(const std::string& record) {
  std::string key = record.substr(0, kKeyLength);
  for (char& c : key) {
    // Unsigned, because a byte above 127 may be negative as a plain char.
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  }
  return "\"" + key + "\"";
}

std::optional<std::string> findEachByKey(const Entries& entries) {
  PosixFileSystem files;
  Trap trap;  // no handler: a failure comes out here
  IndexState state;
  try {
    KeyIndex index(files, trap, state, kFilingNodeCacheSize);
    index.openIndex();
    RecordFile entryFile(files.openOrCreate(kEntryFileName), kRecordLength);
    std::string record;
    for (const std::string& entry : entries) {
      state.searchKey = entry.substr(0, kKeyLength);
      index.findKey();
      bool found = false;
      // Equal keys follow one another along right links; the walk is bounded.
      for (int step = 0; state.keyFound && !found && step <= kMaxEntries; ++step) {
        entryFile.read(state.currentNode, record);
        // The whole record is compared, since different entries may share a key. Two identical
        // entries are both satisfied by the first matching record.
        found = record == entry;
        state.currentNode = state.foundRight;
        if (!found) index.findKeyFrom();
      }
      if (!found) return "the entry " + keyOf(entry) + " is not found by its key";
    }
  } catch (const RunTimeError& error) {
    return std::string("looking entries up by key failed: ") + error.what();
  }
  return std::nullopt;
}

}  // namespace vocabolo::fuzz

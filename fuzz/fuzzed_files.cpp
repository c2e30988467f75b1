/*
 * Turns fuzz input into an in-memory set of dictionary files, and separately puts such a set on
 * disk, so a harness can check the very bytes a program run then opens. The flag byte comes first
 * and the sections follow in a fixed order; an absent file takes no input.
 */
#include "fuzz/fuzzed_files.h"

#include <fstream>

#include "platform/coding.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/journal_format.h"

namespace vocabolo::fuzz {

namespace {

constexpr std::uint8_t kEntriesThere = 0x01;
constexpr std::uint8_t kIndexThere = 0x02;
constexpr std::uint8_t kControlThere = 0x04;
constexpr std::uint8_t kJournalThere = 0x08;
constexpr std::uint8_t kJournalSealed = 0x10;

// Room for some dozens of entries and nodes: enough to build any shape of
// tree, small enough to run fast.
constexpr std::size_t kMaxEntryBytes = 32 * kRecordLength;
constexpr std::size_t kMaxIndexBytes = 200 * 25;
constexpr std::size_t kMaxControlBytes = 128;
constexpr std::size_t kMaxJournalBytes = 8192;

// An absent file is skipped, not emptied: one of that name already in the directory stays as it
// is.
void writeFile(const char* name, const std::optional<std::string>& bytes) {
  if (!bytes) return;
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
}

}  // namespace

DictionaryFiles fuzzedDictionaryFiles(FuzzInput& input) {
  const std::uint8_t there = input.byte();
  DictionaryFiles files;
  if (there & kEntriesThere) files.entries = input.section(kMaxEntryBytes);
  if (there & kIndexThere) files.index = input.section(kMaxIndexBytes);
  if (there & kControlThere) files.control = input.section(kMaxControlBytes);
  if (there & kJournalThere) {
    std::string journal = input.section(kMaxJournalBytes);
    if (there & kJournalSealed) {
      // The signature goes in before the checksum is taken, so the checksum covers signature and
      // body together.
      journal.insert(0, kJournalSignature);
      appendUint32(journal, crc32(journal));
    }
    files.journal = std::move(journal);
  }
  return files;
}

void writeDictionaryFiles(const DictionaryFiles& files) {
  writeFile(kEntryFileName, files.entries);
  writeFile(kIndexFileName, files.index);
  writeFile(kControlFileName, files.control);
  writeFile(kJournalFileName, files.journal);
}

}  // namespace vocabolo::fuzz

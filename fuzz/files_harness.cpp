// The start-up files target: the program opens fuzzed files and runs one Get
// and one Add.
#include <algorithm>
#include <map>
#include <string>

#include "check/dictionary_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzzed_files.h"
#include "fuzz/harnesses.h"
#include "fuzz/script_run.h"
#include "store/data_files.h"
#include "store/write_journal.h"
#include "tests/support/temp_dir.h"

namespace vocabolo::fuzz {

namespace {

constexpr std::size_t kRecordBytes = 468;

// A key the field editor takes: its printable characters, "A" when none.
std::string typableKey(const std::string& bytes) {
  std::string key;
  for (char c : bytes) {
    if (c >= ' ' && c <= '~') key += c;
  }
  return key.find_first_not_of(' ') == std::string::npos ? "A" : key;
}

// What a whole journal may write over an entry record at the opening: an
// earlier version's its new contents, where the record held what the journal
// found there; this version's what it found there (a journal of other files
// is left unapplied).
struct JournalEntryWrite {
  std::string old;
  std::string bytes;
  bool putBack;
};

std::multimap<std::int32_t, JournalEntryWrite> journalEntryWrites(const DictionaryFiles& files) {
  std::multimap<std::int32_t, JournalEntryWrite> writes;
  if (!files.journal) return writes;
  if (const auto decoded = decodeJournal(*files.journal)) {
    const bool putBack = decoded->ending == JournalEnding::PutBack;
    for (const JournalWrite& write : decoded->writes) {
      if (write.file == JournalFile::Entry) {
        writes.insert({write.record, {write.old, write.bytes, putBack}});
      }
    }
  }
  return writes;
}

// An entry record that held an entry may be written over only by a journal
// that belongs to these files; never by an Add given its number, whatever
// the state of the index.
Finding overwrittenEntry(const DictionaryFiles& files, const std::string& after) {
  const std::string before = files.entries.value_or("");
  const auto journal = journalEntryWrites(files);
  // This version's journal cuts the file back to the length it found.
  std::uint64_t cutAt = before.size();
  if (files.journal) {
    const auto decoded = decodeJournal(*files.journal);
    if (decoded && decoded->ending == JournalEnding::PutBack) {
      cutAt = decoded->oldLengths[static_cast<std::size_t>(JournalFile::Entry)];
    }
  }
  // A last record cut short holds no entry: the next Add may take its place.
  for (std::size_t at = 0; at + kRecordBytes <= before.size(); at += kRecordBytes) {
    const std::string held = before.substr(at, kRecordBytes);
    if (held.find_first_not_of('\0') == std::string::npos) continue;
    const std::string now = at < after.size() ? after.substr(at, kRecordBytes) : std::string();
    if (now == held) continue;
    if (at >= cutAt && after.size() <= at) continue;
    const auto n = static_cast<std::int32_t>(at / kRecordBytes + 1);
    const auto [first, end] = journal.equal_range(n);
    const bool byJournal = std::any_of(first, end, [&](const auto& write) {
      if (write.second.putBack) return write.second.old == now;
      return write.second.old == held && write.second.bytes == now;
    });
    if (byJournal) continue;
    return "entry record " + std::to_string(n) + ", which held an entry, was written over";
  }
  return std::nullopt;
}

}  // namespace

Finding runStartUpFiles(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const DictionaryFiles files = fuzzedDictionaryFiles(input);
  const std::string getKey = typableKey(input.section(20));
  const std::string addKey = typableKey(input.section(20));
  // A folder of its own, left again when the run ends: libFuzzer's paths may
  // be relative to where the process started.
  const testing::TempDir dir;
  writeDictionaryFiles(files);
  const CheckResult before = checkDictionary(files);

  // Found: S stops at the entry; not found: S ends the notice and Enter asks
  // the menu again. Either way the Add follows at the main menu.
  const ScriptRun run =
      runProgram("g\r" + getKey + "\rs\r" + "a\r" + addKey + std::string(9, '\r'));
  if (run.escaped) return "a failure escaped the handlers: " + *run.escaped;
  if (!run.untrapped.empty()) return "a failure came outside the trapped steps: " + run.untrapped;
  // While the index is empty the control file is not read, so the checker
  // lets it be of any length; the Add then makes it count, and a long one is
  // no longer whole. Such files count as damaged from the start.
  const bool controlFits = !files.control || files.control->size() <= 56;
  const bool whole = before.whole() && controlFits;
  if (Finding overwritten = overwrittenEntry(files, dir.read(kEntryFileName))) {
    return overwritten;
  }
  if (!whole) return std::nullopt;
  // Whole files: the Get and the Add work and leave them whole.
  if (run.ended) {
    return "the program ended on files the checker finds whole:\n" + run.ended->farewell;
  }
  const CheckResult after = checkDictionary(readDictionaryFiles(dir.path()));
  if (!after.whole()) return "the Add left the dictionary damaged:\n" + describe(after);
  if (after.activeEntries != before.activeEntries + 1) {
    return "the Add did not store its entry: " + std::to_string(after.activeEntries) +
           " entries, " + std::to_string(before.activeEntries) + " before";
  }
  return std::nullopt;
}

}  // namespace vocabolo::fuzz

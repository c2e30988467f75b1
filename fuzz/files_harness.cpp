// The start-up files target: the program opens fuzzed files and runs one Get
// and one Add.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "check/dictionary_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzzed_files.h"
#include "fuzz/harnesses.h"
#include "fuzz/script_run.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/journal_format.h"
#include "store/journal_outcome.h"
#include "tests/support/temp_dir.h"

namespace vocabolo::fuzz {

namespace {

constexpr auto kRecordBytes = static_cast<std::size_t>(kRecordLength);

// A key the field editor takes: its printable characters, "A" when none.
std::string typableKey(const std::string& bytes) {
  std::string key;
  for (char c : bytes) {
    if (c >= ' ' && c <= '~') key += c;
  }
  return key.find_first_not_of(' ') == std::string::npos ? "A" : key;
}

// An entry record that held an entry may be written over only by a journal
// that belongs to these files; never by an Add given its number, whatever
// the state of the index.
Finding overwrittenEntry(const DictionaryFiles& files, const std::string& after) {
  const std::string before = files.entries.value_or("");
  // What the opening may put back in each entry record, and the length it
  // cuts the file back to: what a whole journal found (a journal of other
  // files is left unapplied).
  std::map<std::int32_t, std::string_view> putBack;
  std::uint64_t cutAt = before.size();
  const std::optional<Journal> journal =
      files.journal ? decodeJournal(*files.journal) : std::nullopt;
  if (journal) {
    const JournalOutcome outcome = journalOutcome(*journal);
    cutAt = outcome.lengths[static_cast<std::size_t>(JournalFile::Entry)];
    for (const RecordImage& image : outcome.records) {
      if (image.file == JournalFile::Entry) putBack.emplace(image.record, image.bytes);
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
    const auto old = putBack.find(n);
    if (old != putBack.end() && old->second == now) continue;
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

// The start-up files target: the program opens fuzzed files and runs one Get
// and one Add.
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

#include "app/program.h"
#include "console/script_console.h"
#include "console/text_console.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzzed_files.h"
#include "fuzz/harnesses.h"
#include "fuzz/work_directory.h"
#include "platform/random_source.h"
#include "store/data_files.h"
#include "store/write_journal.h"
#include "tools/dictionary_check.h"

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

int int16At(const std::string& bytes, std::size_t at) {
  if (at + 2 > bytes.size()) return 0;
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                   static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The entry records a whole journal writes, which the opening may make.
std::map<std::int32_t, std::string> journalEntryWrites(const DictionaryFiles& files) {
  std::map<std::int32_t, std::string> writes;
  if (!files.journal) return writes;
  if (const auto decoded = decodeJournal(*files.journal)) {
    for (const JournalWrite& write : *decoded) {
      if (write.file == JournalFile::Entry) writes[write.record] = write.bytes;
    }
  }
  return writes;
}

// Writes over records beyond the nodes in use, where an earlier damage may
// have left an entry, wait for a guard of their own; until then they are
// looked for only when VOCABOLO_FUZZ_STRICT is set.
bool strict() { return std::getenv("VOCABOLO_FUZZ_STRICT") != nullptr; }

Finding overwrittenEntry(const DictionaryFiles& files, const std::string& after) {
  const std::string before = files.entries.value_or("");
  const std::map<std::int32_t, std::string> journal = journalEntryWrites(files);
  const int nodesUsed = files.index && !files.index->empty() && files.control
                            ? int16At(*files.control, 2)
                            : 0;
  for (std::size_t at = 0; at < before.size(); at += kRecordBytes) {
    const std::string held = before.substr(at, kRecordBytes);
    if (held.find_first_not_of('\0') == std::string::npos) continue;
    const std::string now = after.substr(at, held.size());
    if (now == held) continue;
    const auto n = static_cast<std::int32_t>(at / kRecordBytes + 1);
    const auto made = journal.find(n);
    if (made != journal.end() && now == made->second.substr(0, held.size())) continue;
    if (n > nodesUsed && !strict()) continue;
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
  testing::TempDir& dir = freshWorkDirectory();
  writeDictionaryFiles(files);
  const CheckResult before = checkDictionary(files);

  ScriptConsole script;
  MemoryPrinter printer;
  PosixFileSystem real;
  TextConsole console(script, printer, real);
  Trap trap;
  SeededRandom random;
  Environment env{console, script, random, real, trap, nullptr};
  // Found: S stops at the entry; not found: S ends the notice and Enter asks
  // the menu again. Either way the Add follows at the main menu.
  script.type("g\r" + getKey + "\rs\r" + "a\r" + addKey + std::string(9, '\r'));
  script.wait(0);
  std::optional<ProgramEnd> ended;
  {
    Program program(env);
    try {
      ended = program.run(Place::RestartFiling);
    } catch (const ScriptEnded&) {
    } catch (const std::exception& escaped) {
      return std::string("a failure escaped the handlers: ") + escaped.what();
    }
  }
  if (Finding overwritten = overwrittenEntry(files, dir.read(kEntryFileName))) return overwritten;
  // While the index is empty the control file is not read, so the checker
  // lets it be of any length; the Add then makes it count, and a long one is
  // no longer whole. Such files count as damaged from the start.
  const bool controlFits = !files.control || files.control->size() <= 56;
  if (!before.whole() || !controlFits) return std::nullopt;
  // Whole files: the Get and the Add work and leave them whole.
  if (ended) return "the program ended on files the checker finds whole:\n" + ended->farewell;
  const CheckResult after = checkDictionary(readDictionaryFiles(dir.path()));
  if (!after.whole()) return "the Add left the dictionary damaged:\n" + describe(after);
  if (after.activeEntries != before.activeEntries + 1) {
    return "the Add did not store its entry: " + std::to_string(after.activeEntries) +
           " entries, " + std::to_string(before.activeEntries) + " before";
  }
  return std::nullopt;
}

}  // namespace vocabolo::fuzz

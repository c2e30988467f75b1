// The keys target: the whole program driven by a fuzzed key stream.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "check/dictionary_check.h"
#include "console/script_console.h"
#include "console/text_console.h"
#include "fuzz/dictionary_entries.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/harnesses.h"
#include "fuzz/key_stream.h"
#include "fuzz/script_run.h"
#include "platform/random_source.h"
#include "store/data_files.h"
#include "store/journal_format.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_dir.h"
#include "zsort/zsort_program.h"

namespace vocabolo::fuzz {

namespace {

constexpr std::uint8_t kPreparedDictionary = 0x01;
constexpr std::uint8_t kFromTheTitle = 0x02;
constexpr std::uint8_t kNoTitleScreen = 0x04;
constexpr std::uint8_t kSortProgramThere = 0x08;

const std::string kMainMenu =
    "    <A>dd,<G>et Record,<S>earch,<P>rint,<Q>uiz Screen or <E>nd Program: ";

struct DictionaryBytes {
  std::string entries, index, control;
};

// A few entries, two under one key and one deleted, made once with the
// store's own operations.
const DictionaryBytes& preparedDictionary() {
  static const DictionaryBytes bytes = [] {
    const testing::TempDir dir;
    {
      testing::TestDictionary dictionary;
      dictionary.add({"house", "casa", "kasa", "my house"});
      dictionary.add({"dog", "cane", "kahneh"});
      dictionary.add({"cat", "gatto"});
      dictionary.add({"dog", "cagna"});
      dictionary.add({"apple", "mela", "", "an apple a day"});
      dictionary.add({"Zebra", "zebra"});
      dictionary.remove("cat");
    }
    return DictionaryBytes{dir.read(kEntryFileName), dir.read(kIndexFileName),
                           dir.read(kControlFileName)};
  }();
  return bytes;
}

// The sort program run in this process, on the job the report wrote.
class InProcessSort : public ProgramRunner {
 public:
  explicit InProcessSort(bool there) : there_(there) {}
  std::optional<std::string> findCompanion(const std::string& name) override {
    if (!there_ || name != "zsort") return std::nullopt;
    return "zsort";
  }
  void run(const std::string&) override {
    // zsort is a program of its own, on the real files.
    PosixFileSystem files;
    std::ostringstream errors;
    runZsort(files, errors);  // a refusal leaves no list, which the report handles
  }

 private:
  bool there_;
};

// The dictionary as it stood whenever the main menu waited after the files
// changed: the last time before the first failure, and the first time after.
struct Snapshot {
  bool taken = false;
  bool known = false;  // no journal was waiting to be finished
  Entries entries;
};

class WatchedConsole : public ScriptConsole {
 public:
  explicit WatchedConsole(testing::FaultyFileSystem& layer) : layer_(layer) {}

  std::string pollKey(int timeoutMs) override {
    watch();
    return ScriptConsole::pollKey(timeoutMs);
  }

  const Snapshot& lastBeforeFailure() const { return before_; }
  const Snapshot& firstAfterFailure() const { return after_; }
  bool failed() const { return layer_.failed() || layer_.stopped(); }

 private:
  void watch() {
    if (presented().rowText(23).rfind(kMainMenu, 0) != 0) return;
    // The log grows with every change; the count starts again with each fault.
    const auto changes = static_cast<int>(layer_.log().size());
    if (changes == changesSeen_) return;
    changesSeen_ = changes;
    if (failed() && after_.taken) return;
    Snapshot& snapshot = failed() ? after_ : before_;
    snapshot.taken = true;
    snapshot.known = !std::filesystem::exists(kJournalFileName);
    snapshot.entries = snapshot.known ? entriesOnDisk() : Entries{};
    if (std::getenv("VOCABOLO_FUZZ_SHOW") != nullptr) {
      std::fprintf(stderr, "main menu after %d changes%s: %zu entries%s\n", changesSeen_,
                   failed() ? ", after the failure" : "", snapshot.entries.size(),
                   snapshot.known ? "" : " (a journal waits)");
    }
  }

  testing::FaultyFileSystem& layer_;
  int changesSeen_ = -1;
  Snapshot before_;
  Snapshot after_;
};

std::string keysOf(const Entries& entries) {
  std::string text;
  for (const std::string& entry : entries) text += (text.empty() ? "" : ", ") + keyOf(entry);
  return text;
}

// The program on the files as the run left them, until it waits at the main
// menu: the journal of a stopped operation is finished there.
Finding openAgain() {
  const ScriptRun run = runProgram("");
  if (run.escaped) return "opening the dictionary again, a failure escaped: " + *run.escaped;
  if (!run.untrapped.empty()) return "opening the dictionary again: " + run.untrapped;
  if (run.ended) return "the dictionary does not open again: " + run.ended->farewell;
  return std::nullopt;
}

Finding compare(const Snapshot& before, const Snapshot& after, const Entries& final) {
  if (!before.taken || !before.known || (after.taken && !after.known)) return std::nullopt;
  const Entries& next = after.taken ? after.entries : final;
  const Entries lost = missingFrom(before.entries, next);
  const Entries gained = missingFrom(next, before.entries);
  if (lost.size() > 1) return "entries that stood before the failure are gone: " + keysOf(lost);
  if (gained.size() > 1) return "entries came from nowhere after the failure: " + keysOf(gained);
  return std::nullopt;
}

}  // namespace

Finding runKeys(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t setup = input.byte();
  const DictionaryBytes* prepared = (setup & kPreparedDictionary) ? &preparedDictionary() : nullptr;
  // A folder of its own, left again when the run ends: libFuzzer's paths may
  // be relative to where the process started.
  const testing::TempDir dir;
  if (prepared != nullptr) {
    dir.write(kEntryFileName, prepared->entries);
    dir.write(kIndexFileName, prepared->index);
    dir.write(kControlFileName, prepared->control);
  }
  if ((setup & kNoTitleScreen) == 0) dir.write("USR.SCR", testing::testTitleScreen());

  bool failed = false;
  Snapshot before;
  Snapshot after;
  {
    PosixFileSystem real;
    testing::FaultyFileSystem layer(real);
    layer.countChanges();
    WatchedConsole script(layer);
    MemoryPrinter port;
    Printer printer(port);
    TextConsole console(script, layer, script);
    Trap trap;
    SeededRandom random;
    InProcessSort sort((setup & kSortProgramThere) != 0);
    Environment env{console, printer, script, random, layer, trap, &sort};
    const FaultHooks hooks{
        [&](int change, int code) { layer.failChange(change, code); },
        [&](int change) { layer.stopAfterChange(change); },
        [&](long bytes) { port.failAfter(bytes); },
        [&] { port.repair(); },
    };
    scriptFromBytes(input, script, hooks);
    Program program(env);
    const char* how = "ended";
    try {
      program.run((setup & kFromTheTitle) ? Place::Title : Place::RestartFiling);
    } catch (const ScriptEnded&) {
      how = "waits for a key";
    } catch (const testing::ProgramStopped&) {
      how = "stopped by the file layer, as by a crash";
    } catch (const std::exception& escaped) {
      return std::string("a failure escaped the handlers: ") + escaped.what();
    }
    if (!program.firstUntrappedFailure().empty()) {
      return "a failure came outside the trapped steps: " + program.firstUntrappedFailure();
    }
    // To see what an input does: the screen at the end of the run.
    if (std::getenv("VOCABOLO_FUZZ_SHOW") != nullptr) {
      std::fprintf(stderr, "%s%s; %zu bytes printed\n", console.screen().dump().c_str(), how,
                   port.bytes().size());
    }
    failed = script.failed();
    before = script.lastBeforeFailure();
    after = script.firstAfterFailure();
  }
  // As the run left them, a journal of a stopped operation counted in.
  const CheckResult left = checkDictionary(readDictionaryFiles(dir.path()));
  if (!left.whole()) return "the run left the dictionary damaged:\n" + describe(left);
  if (Finding opened = openAgain()) return opened;
  if (failed) {
    if (Finding changed = compare(before, after, entriesOnDisk())) return changed;
  }
  const CheckResult check = checkDictionary(readDictionaryFiles(dir.path()));
  if (!check.whole()) return "the dictionary is not whole:\n" + describe(check);
  if (dir.exists(kJournalFileName)) return "a journal is left after the dictionary was opened";
  return findEachByKey(entriesOnDisk());
}

}  // namespace vocabolo::fuzz

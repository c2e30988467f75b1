// vocabolo-check: whole dictionaries pass; each kind of damage is named; a
// journal left by a stopped operation is taken into account; the program's
// exit status and its refusal while a vocabolo holds the directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "check/dictionary_check.h"
#include "platform/directory_lock.h"
#include "store/data_files.h"
#include "store/journal_format.h"
#include "tests/store/index_fixture.h"
#include "tests/support/temp_dir.h"

namespace vocabolo::testing {
namespace {

// Builds one 468-byte entry record: the key in bytes 0 to 19, "it-" and the key in bytes 20 to 39,
// blanks to the end. A case that changes only the key of a record can therefore replace just its
// first 20 bytes.
std::string entry(const std::string& key) {
  std::string record = padded(key, 20) + padded("it-" + key, 20);
  record.resize(468, ' ');
  return record;
}

// A blank record, as a deleted entry leaves it: 468 zero bytes, not spaces. The count and
// character constructor is needed here, since a literal would end at its first zero.
const std::string kZero(468, '\0');

// "B" at the root, "A" to its left, "C" to its right.
DictionaryFiles threeEntries() {
  // Nodes and entry records share their numbers, counted from 1 in file order: "B" is node 1 and
  // record 1, "A" is 2, "C" is 3. The order in the files is thus not the key order, which only the
  // links give.
  DictionaryFiles files;
  // The arguments are the left link, the right link and the key; a link of 0 leads nowhere.
  files.index = nodeBytes(2, 3, "B") + nodeBytes(0, 0, "A") + nodeBytes(0, 0, "C");
  // Root node 1, three nodes in use, three active entries. The last two part ways after a
  // deletion: the node stays in use but is no longer active.
  files.control = controlBytes(1, 3, 3);
  files.entries = entry("B") + entry("A") + entry("C");
  return files;
}

// Overwrites node n in place; node 3, for example, covers bytes 50 to 74. The index must be
// present and reach that far, and `bytes` must be 25 long, or the nodes after it would shift.
void setNode(DictionaryFiles& files, int n, const std::string& bytes) {
  files.index->replace(static_cast<std::size_t>(n - 1) * 25, 25, bytes);
}

// The writes of the deletion of "C", with what each record held before.
std::vector<JournalWrite> deletionOfC() {
  // In each write the new bytes come first and the old ones last. Node 1 loses its right link,
  // node 3 is marked deleted, the active count falls from 3 to 2 while the nodes in use stay at 3,
  // and record 3 is blanked.
  return {
      {JournalFile::Index, 1, nodeBytes(2, 0, "B"), 0, nodeBytes(2, 3, "B")},
      {JournalFile::Index, 3, nodeBytes(0, 0, "C", kNodeDeleted), 0, nodeBytes(0, 0, "C")},
      {JournalFile::Control, 1, controlBytes(1, 3, 2), 0, controlBytes(1, 3, 3)},
      {JournalFile::Entry, 3, kZero, 0, entry("C")},
  };
}

// One dictionary state and the verdict expected on it.
struct Case {
  const char* name;
  // Changes a fresh copy of threeEntries(), so no case sees what another did.
  std::function<void(DictionaryFiles&)> damage;
  // Only the first problem is compared, so a case may cause further ones, as a broken link that
  // also leaves a node unreached.
  const char* problem;     // a part of the first problem named; "" for a whole dictionary
  int entries = 3;         // for a whole one
  // Left false, a named problem must make the dictionary unusable too.
  bool tolerated = false;  // a problem that vocabolo works around
};

// The cases with a journal expect "whole" when the journal can repair the files, or is incomplete
// and left aside, and a problem when it is complete but does not fit them.
const Case kCases[] = {
    {"Whole", [](DictionaryFiles&) {}, ""},
    {"NoFilesYet", [](DictionaryFiles& f) { f = {}; }, "", 0},
    {"EmptyFilesOfANewDictionary",
     [](DictionaryFiles& f) {
       // The three data files exist but hold nothing, and there is no journal. In the case before,
       // none of the files exists; both count as a whole dictionary of no entries.
       f = {std::string(), std::string(), std::string(), std::nullopt};
     },
     "", 0},
    {"EmptiedAndNumberedAgain",
     [](DictionaryFiles& f) {
       // Both deleted, then "C" added as node 1 over the old one.
       f.index = nodeBytes(0, 0, "C") + nodeBytes(0, 0, "A", kNodeDeleted);
       // One node in use although the index holds two. The leftover node 2 is marked deleted and
       // its record is blank, so nothing lies beyond the nodes in use that would count as damage.
       f.control = controlBytes(1, 1, 1);
       f.entries = entry("C") + kZero;
     },
     "", 1},
    {"DeletedNodeAndBlankRecord",
     [](DictionaryFiles& f) {
       // The deletion of "C" carried to its end: no link leads to node 3, the node is marked, the
       // count is 2 and the record is blank. All four changes are needed for the dictionary to be
       // whole.
       setNode(f, 1, nodeBytes(2, 0, "B"));
       setNode(f, 3, nodeBytes(0, 0, "C", kNodeDeleted));
       f.control = controlBytes(1, 3, 2);
       f.entries->replace(2 * 468, 468, kZero);
     },
     "", 2},
    {"EntryFileOfOddLength", [](DictionaryFiles& f) { *f.entries += "x"; },
     "VOCABOLO.DAT is 1405 bytes long, not a whole number of 468-byte records", 3, true},
    {"EntryFileCutShortInsideAnEntry", [](DictionaryFiles& f) { f.entries->resize(2 * 468 + 100); },
     "VOCABOLO.DAT is 1036 bytes long, not a whole number of 468-byte records"},
    {"IndexOfOddLength", [](DictionaryFiles& f) { *f.index += "xy"; },
     "not a whole number of 25-byte nodes", 3, true},
    {"IndexCutShortInsideANodeInUse", [](DictionaryFiles& f) { f.index->resize(2 * 25 + 10); },
     "VOCABOLO.ISI is 60 bytes long, not a whole number of 25-byte nodes"},
    {"ShortControlRecord", [](DictionaryFiles& f) { f.control = std::string(10, '\0'); },
     "the control record is shorter than 56 bytes"},
    {"MissingControlFile", [](DictionaryFiles& f) { f.control.reset(); },
     "the control record is missing"},
    {"LinkOutOfRange", [](DictionaryFiles& f) { setNode(f, 3, nodeBytes(0, 9, "C")); },
     "right link to node 9, outside the nodes in use (1 to 3)"},
    {"NegativeLink", [](DictionaryFiles& f) { setNode(f, 2, nodeBytes(-1, 0, "A")); },
     "left link to node -1"},
    {"Circle", [](DictionaryFiles& f) { setNode(f, 3, nodeBytes(0, 1, "C")); },
     "Node 1 is reached twice: as the root and from node 3"},
    {"ReachedTwice", [](DictionaryFiles& f) { setNode(f, 3, nodeBytes(2, 0, "C")); },
     "Node 2 is reached twice"},
    {"OutOfOrder", [](DictionaryFiles& f) { setNode(f, 2, nodeBytes(0, 0, "D")); },
     "Node 2 \"D\" is out of key order under node 1"},
    {"EqualKeyOnTheLeft", [](DictionaryFiles& f) { setNode(f, 2, nodeBytes(0, 0, "B")); },
     "is out of key order"},
    {"ReachedButDeleted",
     [](DictionaryFiles& f) { setNode(f, 2, nodeBytes(0, 0, "A", kNodeDeleted)); },
     "Node 2 \"A\" is reached from the root but is marked deleted"},
    {"NotReachedButActive",
     [](DictionaryFiles& f) {
       *f.index += nodeBytes(0, 0, "D");
       *f.entries += entry("D");
       // With four nodes in use, node 4 lies within the range to be checked; with three it would
       // be something beyond it, which is another problem.
       f.control = controlBytes(1, 4, 4);
     },
     "Node 4 \"D\" is not reached from the root but is not marked deleted"},
    {"DeletedRecordNotBlank",
     [](DictionaryFiles& f) {
       *f.index += nodeBytes(0, 0, "D", kNodeDeleted);
       *f.entries += entry("D");
       // The active count stays 3 and is right, so the record left behind by the deleted node is
       // the only thing wrong.
       f.control = controlBytes(1, 4, 3);
     },
     "Entry record 4 \"D\" belongs to a deleted node but is not blank"},
    {"RecordWithAnotherKey",
     [](DictionaryFiles& f) { f.entries->replace(468, 20, padded("X", 20)); },
     "Entry record 2 holds the key \"X\", but its node holds \"A\""},
    {"BlankRecordOfAnActiveNode", [](DictionaryFiles& f) { f.entries->replace(468, 468, kZero); },
     "Entry record 2 is blank, but node 2 holds the active key \"A\""},
    {"RecordMissing", [](DictionaryFiles& f) { f.entries->resize(2 * 468); },
     "Entry record 3 of the active node 3 is missing"},
    {"ActiveCountWrong", [](DictionaryFiles& f) { f.control = controlBytes(1, 3, 2); },
     "counts 2 active entries, but 3 are reached from the root"},
    {"RootOutOfRange", [](DictionaryFiles& f) { f.control = controlBytes(5, 3, 3); },
     "The root node 5 is outside the nodes in use"},
    {"MoreNodesInUseThanInTheIndex", [](DictionaryFiles& f) { f.control = controlBytes(1, 9, 3); },
     "counts 9 nodes in use, but the index holds 3"},
    {"AnEntryBeyondTheNodesInUse", [](DictionaryFiles& f) { *f.entries += entry("E"); },
     "Entry record 4 \"E\" lies beyond the nodes in use but is not blank"},
    {"StoppedDeletePutBackByItsJournal",
     [](DictionaryFiles& f) {
       // "C" unlinked and its record blanked, then the stop.
       setNode(f, 1, nodeBytes(2, 0, "B"));
       // Only two of the four writes are made: node 3 is not yet marked and the control record
       // still counts 3. Without the journal this state would be damaged.
       f.entries->replace(2 * 468, 468, kZero);
       // The three numbers are the lengths found before the change, of the entry file, the index
       // and the control file: 1404, 75 and 56 bytes. Putting the old bytes back gives the three
       // entries again.
       f.journal = encodeJournal({3 * 468, 3 * 25, 56}, deletionOfC());
     },
     ""},
    {"AWriteCutShortIsPutBack",
     [](DictionaryFiles& f) {
       // The stop came inside the write of node 1: its right link half made.
       setNode(f, 1, nodeBytes(2, 0, "B").substr(0, 3) + nodeBytes(2, 3, "B").substr(3));
       // The control record still holds its old bytes, so one journal here covers both a write cut
       // short and a write not yet begun.
       f.journal = encodeJournal(
           {3 * 468, 3 * 25, 56},
           {
               {JournalFile::Index, 1, nodeBytes(2, 0, "B"), 0, nodeBytes(2, 3, "B")},
               {JournalFile::Control, 1, controlBytes(1, 3, 2), 0, controlBytes(1, 3, 3)},
           });
     },
     ""},
    {"WhatAStoppedImportGrewIsCutBack",
     [](DictionaryFiles& f) {
       // Node 3 links node 4; node 5 and record 5 cut short by the stop.
       setNode(f, 3, nodeBytes(0, 4, "C"));
       *f.index += nodeBytes(0, 5, "D") + nodeBytes(0, 0, "E").substr(0, 10);
       *f.entries += entry("D") + entry("E").substr(0, 100);
       // The lengths are those before the import, so the index goes back from 110 bytes to 75 and
       // the entry file from 1972 to 1404. That drops the new nodes and records, whole or partial,
       // and the old bytes of node 3 remove its link to node 4.
       f.journal = encodeJournal(
           {3 * 468, 3 * 25, 56},
           {
               {JournalFile::Index, 3, nodeBytes(0, 4, "C"), 0, nodeBytes(0, 0, "C")},
               {JournalFile::Control, 1, controlBytes(1, 5, 5), 0, controlBytes(1, 3, 3)},
           });
     },
     ""},
    {"JournalOfOtherFiles",
     [](DictionaryFiles& f) {
       // Node 3 holds "C", which is neither the old nor the new "Q". The control write alone would
       // fit, but one record that does not match rules out the whole journal.
       f.journal = encodeJournal(
           {3 * 468, 3 * 25, 56},
           {
               {JournalFile::Index, 3, nodeBytes(0, 0, "Q", kNodeDeleted), 0, nodeBytes(0, 0, "Q")},
               {JournalFile::Control, 1, controlBytes(1, 3, 2), 0, controlBytes(1, 3, 3)},
           });
     },
     "VOCABOLO.JNL belongs to other files: record 3 of VOCABOLO.ISI holds neither what the "
     "journal found there nor what it wrote. None of its writes is made"},
    {"JournalOfLongerFiles",
     [](DictionaryFiles& f) {
       // A journal can cut a grown file back but cannot restore bytes that are gone: it found four
       // nodes, 100 bytes, and the index has 75. The lengths alone decide this, as there are no
       // writes to compare.
       f.journal = encodeJournal({3 * 468, 4 * 25, 56}, {});
     },
     "VOCABOLO.JNL belongs to other files: VOCABOLO.ISI is 75 bytes long, shorter than the 100 "
     "bytes the journal found. None of its writes is made"},
    {"HalfWrittenJournalIsNotUsed",
     [](DictionaryFiles& f) {
       // The files still hold the old bytes of both writes, so they are whole as they stand.
       // Taking over the new bytes would instead leave a dictionary without a root.
       std::string journal = encodeJournal(
           {3 * 468, 3 * 25, 56},
           {{JournalFile::Control, 1, controlBytes(0, 0, 0), 0, controlBytes(1, 3, 3)},
            {JournalFile::Index, 1, nodeBytes(0, 0, "Z"), 0, nodeBytes(2, 3, "B")}});
       // Without its last 30 bytes the journal is incomplete. It must not count as a problem, yet
       // the description still has to mention it.
       f.journal = journal.substr(0, journal.size() - 30);
     },
     ""},
};

// Tests are named after their case; so are their parameters in messages.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class Check : public ::testing::TestWithParam<Case> {};

// Damages a fresh dictionary, checks it in memory, and compares both the result and the words made
// from it, so that the two cannot disagree unnoticed.
TEST_P(Check, NamesWhatIsWrong) {
  const Case& c = GetParam();
  DictionaryFiles files = threeEntries();
  c.damage(files);
  const CheckResult result = checkDictionary(files);
  const std::string words = describe(result);
  if (c.problem[0] == '\0') {
    EXPECT_TRUE(result.whole()) << words;
    EXPECT_EQ(result.activeEntries, c.entries);
    EXPECT_NE(words.find("The dictionary is whole"), std::string::npos) << words;
  } else {
    // Must be an ASSERT: with no problems, front() on the next line would read an empty vector.
    ASSERT_FALSE(result.whole()) << words;
    EXPECT_NE(result.problems.front().find(c.problem), std::string::npos) << words;
    EXPECT_EQ(result.usable(), c.tolerated) << words;
    // The text includes the number of entries, so a tolerated case has to leave all three entries
    // readable.
    EXPECT_NE(words.find(c.tolerated ? "vocabolo works with it as it is: 3 entries"
                                     : "The dictionary is damaged"),
              std::string::npos)
        << words;
  }
  // Whether the journal was used, refused or left aside, the user is told that it is there.
  if (files.journal) {
    EXPECT_NE(words.find("VOCABOLO.JNL"), std::string::npos) << words;
  }
}

// The case names become test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, Check, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Each node has only a right link, so the tree is as deep as it has nodes. A walk that called
// itself once per level would go 32767 calls deep.
TEST(CheckLongTree, AListOf32767NodesIsWalkedWithoutDeepCalls) {
  DictionaryFiles files;
  files.index.emplace();
  files.entries.emplace();
  // 32767 is the largest link a 16-bit signed number holds. The last node links to 0, so 32768 is
  // never cast.
  for (int n = 1; n <= 32767; ++n) {
    // Adding 100000 gives every key six digits, so that text order is number order: "K100002"
    // comes before "K100010", while "K2" would come after "K10".
    const std::string key = "K" + std::to_string(100000 + n);
    *files.index += nodeBytes(0, static_cast<std::int16_t>(n < 32767 ? n + 1 : 0), key);
    *files.entries += entry(key);
  }
  files.control = controlBytes(1, 32767, 32767);
  const CheckResult result = checkDictionary(files);
  EXPECT_TRUE(result.whole()) << describe(result);
  EXPECT_EQ(result.activeEntries, 32767);
}

// The program itself, in a directory of its own.
class CheckProgram : public ::testing::Test {
 protected:
  // Runs vocabolo-check with `arguments`; returns its exit status and output.
  // `onLine` sees each line as it comes.
  int run(const std::string& arguments, std::string& output,
          const std::function<void(const std::string&)>& onLine = {}) {
    const char* build = std::getenv("VOCABOLO_BUILD_DIR");
    if (build == nullptr) {
      ADD_FAILURE() << "VOCABOLO_BUILD_DIR is not set";
      return -1;
    }
    // Error output is joined to the standard output, so the messages of both reach `output` and
    // `onLine`.
    const std::string command = std::string(build) + "/bin/vocabolo-check " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    output.clear();
    // Lines are handed on while the program still runs, which lets `onLine` end the very thing the
    // program is waiting for. A line longer than the buffer would arrive in parts.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
      output += buffer;
      if (onLine) onLine(buffer);
    }
    const int status = ::pclose(pipe);
    // Only a normal exit has a status; any other end gives -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // All three data files must be present in `files`. A journal in it is not written.
  void write(const DictionaryFiles& files) {
    dir.write("VOCABOLO.DAT", *files.entries);
    dir.write("VOCABOLO.ISI", *files.index);
    dir.write("VOCABOLO.MAP", *files.control);
  }

  // The tests use relative names such as "." and "VOCABOLO.DAT", so they count on this directory
  // being the current one as well.
  TempDir dir;
};

TEST_F(CheckProgram, ExitsZeroWhenWholeOneWhenDamagedTwoWhenMisused) {
  std::string output;
  write(threeEntries());
  EXPECT_EQ(run(dir.path().string(), output), 0) << output;
  EXPECT_NE(output.find("The dictionary is whole: 3 entries."), std::string::npos) << output;
  EXPECT_EQ(run("", output), 0) << "the current directory by default: " << output;

  DictionaryFiles damaged = threeEntries();
  // The right link of "C" leads back to the root, a circle that the check must leave by itself.
  setNode(damaged, 3, nodeBytes(0, 1, "C"));
  write(damaged);
  EXPECT_EQ(run(".", output), 1) << output;
  EXPECT_NE(output.find("reached twice"), std::string::npos) << output;

  // Two directories are a misuse, and so is one that does not exist: status 2 means that nothing
  // was checked, 1 that damage was found.
  EXPECT_EQ(run(". .", output), 2) << output;
  EXPECT_NE(output.find("Usage: vocabolo-check [--help | --version] [DIRECTORY]"),
            std::string::npos);
  EXPECT_EQ(run("no-such-directory", output), 2) << output;
}

// Files that are not files are refused by name and never waited for; files
// longer than their format can be are damage named by their length, and are
// not read whole.
TEST_F(CheckProgram, HostileFilesAreNamedAndNeverWaitedFor) {
  // Status 2 goes with a name that is no regular file, status 1 with a file too long for its
  // format.
  struct Hostile {
    const char* name;
    std::function<void()> plant;
    int status;
    const char* said;
  };
  const Hostile kHostile[] = {
      {"a FIFO as the journal", [] { ::mkfifo("VOCABOLO.JNL", 0600); }, 2,
       "VOCABOLO.JNL is a FIFO, not a file"},
      {"a FIFO as the entry file",
       [] {
         // The regular file has to go first, since mkfifo does not replace an existing name.
         // Opening a FIFO to read normally blocks until a writer comes, so a careless check would
         // hang here.
         std::remove("VOCABOLO.DAT");
         ::mkfifo("VOCABOLO.DAT", 0600);
       },
       2, "VOCABOLO.DAT is a FIFO, not a file"},
      {"a directory as the index",
       [] {
         std::remove("VOCABOLO.ISI");
         ::mkdir("VOCABOLO.ISI", 0700);
       },
       2, "VOCABOLO.ISI is a directory, not a file"},
      {"a huge sparse entry file", [] { EXPECT_EQ(::truncate("VOCABOLO.DAT", 42'000'000'000), 0); },
       1, "VOCABOLO.DAT is 42000000000 bytes long, longer than the 32767 records"},
      {"a huge sparse index",
       [] { EXPECT_EQ(::truncate("VOCABOLO.ISI", std::int64_t{1} << 33), 0); }, 1,
       "VOCABOLO.ISI is 8589934592 bytes long, longer than the 32767 nodes"},
      {"a huge sparse journal",
       [] {
         // The temporary stream is closed at the end of this statement, so its eight bytes are in
         // the file before truncate extends it. The rest is a hole that takes up hardly any disk
         // space.
         std::ofstream("VOCABOLO.JNL") << "VOCJRNL2";
         EXPECT_EQ(::truncate("VOCABOLO.JNL", std::int64_t{1} << 36), 0);
       },
       1, "VOCABOLO.JNL is 68719476736 bytes long, longer than any operation writes"},
  };
  for (const Hostile& c : kHostile) {
    SCOPED_TRACE(c.name);
    write(threeEntries());
    // Clears away the journal of an earlier case, which may be a FIFO; write() does not touch that
    // name.
    std::remove("VOCABOLO.JNL");
    c.plant();
    std::string output;
    EXPECT_EQ(run(".", output), c.status) << output;
    EXPECT_NE(output.find(c.said), std::string::npos) << output;
    // The index may now be a directory and the entry file a FIFO. Both must go before the next
    // write(), which could not open the one and could block on the other.
    std::filesystem::remove_all("VOCABOLO.ISI");
    std::filesystem::remove_all("VOCABOLO.DAT");
  }
}

// Holding the directory alone does not keep the check out; only a change in progress does.
TEST_F(CheckProgram, ChecksBesideAVocaboloAndWaitsForItsChangeToEnd) {
  write(threeEntries());
  DirectoryLock vocabolo(".", kEntryFileName);
  ASSERT_TRUE(vocabolo.held());
  std::string output;
  EXPECT_EQ(run(".", output), 0) << output;
  EXPECT_NE(output.find("The dictionary is whole: 3 entries."), std::string::npos) << output;

  // A change in progress: the check says whose it waits for, and checks
  // once it is over.
  ASSERT_TRUE(vocabolo.beginChange(false));
  // The lock is held by this test process, so its own pid is the one the waiting check must name.
  const std::string pid = "(pid " + std::to_string(::getpid()) + ")";
  bool waited = false;
  EXPECT_EQ(run(".", output,
                [&](const std::string& line) {
                  if (line.find("vocabolo-check: waiting for ") != 0) return;
                  EXPECT_NE(line.find(pid + " to end a change"), std::string::npos) << line;
                  waited = true;
                  // Ends the change from inside the callback, while run() is still reading.
                  // Otherwise the check would go on waiting, and run() with it.
                  vocabolo.endChange();
                }),
            0)
      << output;
  // The exit status alone would not show that the check waited, as the files are whole all along.
  EXPECT_TRUE(waited) << output;
  EXPECT_NE(output.find("The dictionary is whole: 3 entries."), std::string::npos) << output;
}

TEST_F(CheckProgram, WaitsForTheWriterMakingTheDictionaryAndChecksWhatItMade) {
  // A writer that started before the files were there holds their folder
  // while it makes them; the check waits, reading nothing.
  DirectoryLock vocabolo(".", kEntryFileName);
  // The lock is taken in an empty directory. A check that did not wait would find no files and
  // report a dictionary of no entries, which the count of 3 at the end rules out.
  ASSERT_TRUE(vocabolo.held());
  const std::string pid = "(pid " + std::to_string(::getpid()) + ")";
  bool waited = false;
  std::string output;
  EXPECT_EQ(run(".", output,
                [&](const std::string& line) {
                  if (line.find("vocabolo-check: waiting for ") != 0) return;
                  EXPECT_NE(line.find(pid + " to end a change"), std::string::npos) << line;
                  waited = true;
                  // Made, every file whole, while the check waited.
                  write(threeEntries());
                  // Comes after the files are written, since it lets the check go on; earlier, the
                  // check could read files half made.
                  vocabolo.filesMade();
                }),
            0)
      << output;
  EXPECT_TRUE(waited) << output;
  EXPECT_NE(output.find("The dictionary is whole: 3 entries."), std::string::npos) << output;
}

}  // namespace
}  // namespace vocabolo::testing

// What vocabolo-import refuses, and vocabolo-export: each bad row with its
// message, the dictionary left byte for byte as it was; a list too long for
// the index; a dictionary that is damaged, or read as it will be finished;
// and the one-writer lock, held by another program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/directory_lock.h"
#include "platform/exit_status.h"
#include "store/data_files.h"
#include "store/journal_format.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/test_dictionary.h"
#include "tests/support/this_process.h"
#include "tests/wordlists/word_list_fixture.h"

namespace vocabolo::testing {
namespace {

// One row is one refused import. `faults` is the exact text expected on standard error before the
// closing line, one fault to a line and each with its line end, since the test counts the line
// ends to know how many faults to expect.
struct BadList {
  const char* name;
  // Given to the import only as the input's name, which the messages repeat; the test writes no
  // file of this name, as the list is handed over from memory.
  const char* fileName;
  std::string list;
  std::string faults;     // what is listed before the closing line
  bool fromPipe = false;  // read from a pipe or a FIFO
};

// GoogleTest finds this by the type of its argument and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const BadList& c, std::ostream* out) {
  *out << c.name;
}

const BadList kBadLists[] = {
    {"BlankEnglishWord", "w.txt", "cat\tgatto\n\tcane\n",
     "w.txt:2: column English: the English word is blank\n"},
    {"ARowThatStopsBeforeTheEnglishColumn", "w.txt", "Italian\tEnglish\ngatto\tcat\ncane\n",
     "w.txt:3: column English: the English word is blank\n"},
    {"EnglishWordOfBlanksOnly", "w.txt", "   \tcane\n",
     "w.txt:1: column English: the English word is blank\n"},
    {"CellLongerThanItsField", "w.txt", "abcdefghijklmnopqrstu\tgatto\n",
     "w.txt:1: column English: 21 characters, more than the 20 of the field\n"},
    {"AccentedLettersCountOnce", "w.txt", "cat\tèèèèèèèèèèèèèèèèèèèèè\n",
     "w.txt:1: column Italian: 21 characters, more than the 20 of the field\n"},
    {"CharacterNotInTheCodePage", "w.txt", "euro\tl'€\n",
     "w.txt:1: column Italian: the character \"€\" (U+20AC) has no place in code page 437\n"},
    {"AnAccentWithNoLetterToComposeWith", "w.txt", "word\tx\u0301\n",
     "w.txt:1: column Italian: the character \"\u0301\" (U+0301) has no place in code page "
     "437\n"},
    {"ControlCharacterInACell", "w.csv", "cat,\"a\tb\"\n",
     "w.csv:1: column Italian: a control character (U+0009) inside the cell\n"},
    {"LineEndInACell", "w.csv", "English,Italian\ncat,\"a\r\nb\"\n",
     "w.csv:2: column Italian: a line end inside the cell\n"},
    {"MoreCellsThanColumns", "w.txt", "a\tb\tc\td\te\tf\tg\th\ti\tj\n",
     "w.txt:1: column 10: more cells than columns (9)\n"},
    {"MoreCellsThanTheHeaderNames", "w.txt", "English\tItalian\ncat\tgatto\tmicio\n",
     "w.txt:2: column 3: more cells than columns (2)\n"},
    {"BadUtf8", "w.txt", "coffee\tcaff\xE8\n",
     "w.txt:1: column Italian: bad UTF-8 (the byte 0xE8 at byte 5 of the cell)\n"},
    {"UnknownColumnName", "w.txt", "English\tItalian\tNotes\ncat\tgatto\tx\n",
     "w.txt:1: column 3: \"Notes\" is not a column of the dictionary\n"},
    {"ColumnNamedTwice", "w.txt", "English\tItalian\tenglish\ncat\tgatto\tcat\n",
     "w.txt:1: column 3: \"english\" names a column already named\n"},
    {"NoEnglishColumn", "w.txt", "Italian\tSounds like\ngatto\tGAHT-toh\n",
     "w.txt:1: no column names the English word, which every entry needs\n"},
    {"QuoteOutOfPlace", "w.csv", "cat,il \"gatto\"\n",
     "w.csv:1: a quote out of place: a cell with quotes must be quoted whole, its quotes "
     "doubled\n"},
    {"QuoteLeftOpen", "w.csv", "cat,\"gatto\ndog,cane\n",
     "w.csv:1: a quoted cell is not closed before the end of the file\n"},
    {"AnkiSeparatorNotKnown", "deck.txt", "#html:false\n#separator:Slash\ncat/gatto\n",
     "deck.txt:2: the separator \"Slash\" is not one of tab, comma, semicolon, space, pipe and "
     "colon\n"},
    {"QuoteLeftOpenRowsBefore", "w.csv", "English,Italian\ncat,gatto\ndog,\"cane\n\nowl,gufo\n",
     "w.csv:3: a quoted cell is not closed before the end of the file\n"},
    {"AQuotedEmptyCellAtTheEndIsARow", "w.csv", "English,Italian\ncat,gatto\n\"\"",
     "w.csv:3: column English: the English word is blank\n"},
    {"FormatCannotBeTold", "w.txt", "cat,gatto\ndog\n",
     "w.txt:1: cannot tell whether the list is tab-separated or comma-separated: say which with "
     "--format=tsv or --format=csv\n"},
    {"LinesEndInACarriageReturnAlone", "w.txt", "cat\tgatto\rdog\tcane\r",
     "w.txt:1: the lines of this list end in a carriage return (CR) alone, as on old Macs: save "
     "it with line feeds (LF or CR LF) at the ends of its lines\n"},
    {"ARowCutShortInAPipe", "w.txt", "cat\tgatto\ndog\tca",
     "w.txt:2: the list stops here without the line end of its last row, as a list does whose "
     "writer was stopped while it wrote: it is taken as cut short\n",
     true},
    {"Utf16FaultsOnTheirLines", "w.txt", utf16(u"cat\tgatto\r\neuro\t\u20AC\r\n"),
     "w.txt:2: column Italian: the character \"€\" (U+20AC) has no place in code page 437\n"},
    {"Utf16HalfACharacter", "w.txt", utf16(u"cat\tgat\xD800to\n"),
     "w.txt:1: column Italian: the character \"\uFFFD\" (U+FFFD) has no place in code page "
     "437\n"},
    {"EveryFaultOfARow", "w.txt", "\tgatto €\tx\tx\tx\tx\tx\tx\tx\tx\n",
     "w.txt:1: column Italian: the character \"€\" (U+20AC) has no place in code page 437\n"
     "w.txt:1: column 10: more cells than columns (9)\n"
     "w.txt:1: column English: the English word is blank\n"},
};

class RefusedList : public ::testing::TestWithParam<BadList> {};

// Runs one bad list against a dictionary that already has an entry, and compares the whole of both
// outputs, so an extra message fails the test as much as a missing one.
TEST_P(RefusedList, NamesTheFaultAndChangesNothing) {
  const BadList& c = GetParam();
  TempDir dir;
  TestDictionary().add({"cat", "gatto"});
  // Holds the length and bytes of the entry, index, control and journal files, or "[none]" for an
  // absent one, so that a file created or left behind shows as a change too.
  const std::string before = dictionaryBytes();
  ImportOptions options;
  options.inputName = c.fileName;
  options.fromPipe = c.fromPipe;
  const ProgramRun run = importList(c.list, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // The closing line must give the number of faults, not of bad rows: EveryFaultOfARow has one row
  // but three lines here, and so expects "3 faults in w.txt".
  const int count = static_cast<int>(std::count(c.faults.begin(), c.faults.end(), '\n'));
  EXPECT_EQ(run.err, c.faults + "vocabolo-import: " + std::to_string(count) +
                         (count == 1 ? " fault in " : " faults in ") + c.fileName +
                         "; nothing was added.\n");
  EXPECT_EQ(dictionaryBytes(), before);
}

// The names become parts of test names, so each must be unique and made of letters and digits,
// without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(WordLists, RefusedList, ::testing::ValuesIn(kBadLists),
                         [](const auto& test) { return std::string(test.param.name); });

// The listing stops at twenty, but the counting does not: 25 faults give 20 lines, then "5 more
// faults", and the closing line still says 25.
TEST(RefusedListFaults, TheFirstTwentyAreListedThenHowManyMore) {
  TempDir dir;
  std::string list = "English\tItalian\n";
  // The leading tab leaves the English cell empty, which makes one fault for each row.
  for (int n = 0; n < 25; ++n) list += "\tx\n";
  const ProgramRun run = importList(list);
  std::string expected;
  for (int line = 2; line <= 21; ++line) {
    expected +=
        "words.txt:" + std::to_string(line) + ": column English: the English word is blank\n";
  }
  expected += "words.txt: 5 more faults\n";
  expected += "vocabolo-import: 25 faults in words.txt; nothing was added.\n";
  EXPECT_EQ(run.err, expected);
  // The directory had no dictionary to begin with, and a refused list must not start one.
  EXPECT_FALSE(dir.exists(kIndexFileName));
}

// Both programs must check the files before they act on them: the import before it adds anything,
// the export before it makes its output file.
TEST(RefusedDictionary, ADamagedOneIsNeitherImportedIntoNorExported) {
  TempDir dir;
  TestDictionary().add({"cat", "gatto"});
  // The last node in use cut short.
  dir.write(kIndexFileName, dir.read(kIndexFileName).substr(0, 20));
  const std::string before = dictionaryBytes();

  const ProgramRun imported = importList("dog\tcane\n");
  EXPECT_EQ(imported.status, 1);
  EXPECT_TRUE(imported.err.starts_with("vocabolo-import: the dictionary is damaged:\n"))
      << imported.err;
  // The dictionary has one entry and so one node, but the 20 bytes left are less than a whole
  // node, hence 1 against 0. Only this part is looked for, as the report may name other damage
  // around it.
  EXPECT_NE(imported.err.find("counts 1 nodes in use, but the index holds 0"), std::string::npos)
      << imported.err;

  ExportOptions options;
  options.output = dir.path() / "out.txt";
  const ProgramRun exported = exportList(options);
  EXPECT_EQ(exported.status, 1);
  EXPECT_TRUE(exported.err.starts_with("vocabolo-export: the dictionary is damaged:\n"))
      << exported.err;
  EXPECT_TRUE(exported.err.ends_with("nothing was exported.\n")) << exported.err;
  // Needs its own check, because `dictionaryBytes` looks at the dictionary's own files and would
  // not notice an output file.
  EXPECT_FALSE(dir.exists("out.txt"));
  EXPECT_EQ(dictionaryBytes(), before);
}

// vocabolo opens a dictionary whose entry file ends in a stray byte (a DOS
// end-of-file mark), or whose index file ends in part of a node beyond the
// nodes in use (an earlier version stopped while it wrote new nodes there):
// so do both programs, while the checker still names it.
TEST(DictionaryNotRefused, AFileThatEndsInPartOfARecordBeyondTheEntries) {
  struct Case {
    const char* name;
    const char* file;
    std::size_t length;       // 0: one byte 0x1A more
    // False only leaves out the last check; it does not require the checker to complain. One new
    // node does not fill the index file up to its 8192 bytes, so a partial node may still stand at
    // its end.
    bool wholeAfterAnImport;  // the new record written over the stray bytes
  };
  const Case kCases[] = {
      {"a DOS end-of-file mark", kEntryFileName, 0, true},
      {"part of a node beyond the nodes in use", kIndexFileName, 8192, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TestDictionary().add({"cat", "gatto"});
    std::string bytes = dir.read(c.file);
    if (c.length == 0) {
      bytes += "\x1a";
    } else {
      // Fills up with zero bytes to the given length, beyond the one node in use, which stays as
      // it was.
      bytes.resize(c.length, '\0');
    }
    dir.write(c.file, bytes);
    // The two answers part here: the stray tail keeps the dictionary from being whole, yet it
    // stays usable, and the export and import below must succeed on just such files.
    EXPECT_FALSE(checkDictionary(readDictionaryFiles(".")).whole());
    EXPECT_TRUE(checkDictionary(readDictionaryFiles(".")).usable());
    EXPECT_EQ(exportedRows(), (std::vector<std::string>{"cat|gatto"}));
    const ProgramRun imported = importList("dog\tcane\n");
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(exportedRows(), (std::vector<std::string>{"cat|gatto", "dog|cane"}));
    if (c.wholeAfterAnImport) expectWhole();
  }
}

// A first run counts the changes of an import and a second, on an equal dictionary, is stopped
// just before its last one. The files left are then read by an export and a dry run, and at last
// opened by a real import.
TEST(StoppedChange, IsReadAsTheNextOpeningLeavesItAndFinishedByAnImport) {
  // An import of "owl" stopped with every write made but its journal still
  // there: the next opening puts it back. The changes of one that is not.
  PosixFileSystem real;
  // Declared outside the block because only this number outlives the counting directory.
  int changes = 0;
  {
    TempDir counted;
    TestDictionary().add({"cat", "gatto"});
    FaultyFileSystem layer(real);
    layer.countChanges();
    ASSERT_EQ(importList("owl\tgufo\n", {}, &layer).status, 0);
    changes = layer.changes();
    // The number below rests on this: with the journal's removal as the last change, a stop after
    // `changes - 1` leaves every write made and the journal in place. Should the order of changes
    // differ, the test ends here.
    ASSERT_EQ(layer.log().back(), "remove VOCABOLO.JNL");
  }
  TempDir stopped;
  // The same entry and the same list as in the counted run, so that the changes come in the same
  // order and number.
  TestDictionary().add({"cat", "gatto"});
  FaultyFileSystem stopping(real);
  stopping.stopAfterChange(changes - 1);
  EXPECT_THROW(importList("owl\tgufo\n", {}, &stopping), ProgramStopped);
  ASSERT_TRUE(stopped.exists(kJournalFileName));
  // The journal is among these bytes, so the comparison after the dry run also shows that no
  // reader finished or removed it.
  const std::string before = dictionaryBytes();

  // Readers see the old entries and write nothing.
  EXPECT_EQ(exportedRows(exportAs(ExportFormat::Tsv)), std::vector<std::string>{"cat|gatto"});
  ImportOptions dryRun;
  dryRun.dryRun = true;
  const ProgramRun dry = importList("dog\tcane\n", dryRun);
  EXPECT_EQ(dry.status, 0) << dry.err;
  // Counts "dog" alone: the stopped import's "owl" is no part of this list.
  EXPECT_EQ(dry.out, "Would add 1 entry. Nothing was written (dry run).\n");
  EXPECT_EQ(dictionaryBytes(), before);
  // An import puts the stopped one back, as vocabolo does when it opens the
  // files, and adds its own.
  EXPECT_EQ(importList("dog\tcane\n").status, 0);
  EXPECT_FALSE(stopped.exists(kJournalFileName));
  // "owl" is missing although its writes had reached the files: while the journal is there, the
  // change is undone, not completed.
  EXPECT_EQ(exportedRows(exportAs(ExportFormat::Tsv)),
            (std::vector<std::string>{"cat|gatto", "dog|cane"}));
  expectWhole();
}

// The depth of the deepest node below `n`, with `n` at depth 1.
int depthOf(const std::string& index, int n) {
  int deepest = 0;
  // Nodes still to visit, each with its depth, in place of recursion. The links must form a tree,
  // as a cycle would keep the loop from ending.
  std::vector<std::pair<int, int>> stack = {{n, 1}};
  while (!stack.empty()) {
    // Copied, not bound by reference, since `pop_back` on the next line destroys the element.
    const auto [node, depth] = stack.back();
    stack.pop_back();
    // 0 means no child, as nodes are numbered from 1: node 3 starts at 2 x `kNodeLength`. A root
    // of 0 therefore gives depth 0.
    if (node == 0) continue;
    deepest = std::max(deepest, depth);
    const IndexNode x =
        decodeIndexNode(std::string_view(index).substr(std::size_t(node - 1) * kNodeLength));
    stack.emplace_back(x.left, depth + 1);
    stack.emplace_back(x.right, depth + 1);
  }
  return deepest;
}

TEST(FullIndex, ASortedListOfTheMostEntriesMakesAShallowTreeAndOneMoreIsRefused) {
  TempDir dir;
  std::string list;
  // Starting from 100000 keeps every number at six digits, so the words run in sorted order from
  // "word100000" to "word132766". Sorted input is the worst case for a tree that does not
  // rebalance: it would be a chain 32,767 deep.
  for (int n = 0; n < kMaxEntries; ++n) list += "word" + std::to_string(100000 + n) + "\tx\n";
  const ProgramRun run = importList(list);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Added 32,767 entries.\n");
  expectWhole();
  const ControlValues control = decodeControlRecord(dir.read(kControlFileName));
  const int depth = depthOf(dir.read(kIndexFileName), control.rootNode);
  EXPECT_LE(depth, 2 * 15);  // 2 x log2(32767)
  // 32,767 is 2^15 - 1, just the nodes of a tree with 15 full levels (1 + 2 + 4 and so on to
  // 16,384), so no tree of that many nodes can be shallower.
  EXPECT_EQ(depth, 15);      // as balanced as the count allows
  RecordProperty("depth", depth);

  const std::string before = dictionaryBytes();
  // One entry more would make 32,768. The list itself has no fault, so the message names no line
  // but tells how many do not fit.
  const ProgramRun more = importList("one\tmore\n");
  EXPECT_EQ(more.status, 1);
  EXPECT_EQ(more.err,
            "vocabolo-import: 1 entry does not fit: a dictionary holds at most 32,767 records, "
            "deleted ones included, and 32,767 are in use: 1 too many; nothing was added.\n");
  EXPECT_EQ(dictionaryBytes(), before);
}

// The programs themselves, while another holds the one-copy lock.
class LockedDictionary : public ::testing::Test {
 protected:
  // Runs the program with `arguments` in the directory; its status and what
  // it printed on standard error.
  int run(const std::string& program, const std::string& arguments, std::string& errors) {
    // The order of the redirections matters: standard error is first sent to where standard output
    // goes, the captured pipe, and only then is standard output dropped. The other way round, both
    // would be lost.
    ShellRun run = runShell(programPath(program) + " " + arguments + " 2>&1 >/dev/null");
    errors = std::move(run.out);
    return run.status;
  }

  TempDir dir;
};

// Runs the built programs as processes of their own, unlike the tests above, so that the lock is
// met from outside the process that holds it.
TEST_F(LockedDictionary, AVocaboloAtWorkKeepsAnImportOutButNotAnExport) {
  TestDictionary().add({"cat", "gatto"});
  dir.write("words.txt", "dog\tcane\n");
  const std::string before = dictionaryBytes();
  // Held by the test's own process until the test ends, which is why the message must give this
  // process's name and pid.
  DirectoryLock vocabolo(".", kEntryFileName);
  std::string errors;
  // The same words and status as vocabolo gives.
  EXPECT_EQ(run("vocabolo-import", "words.txt", errors), exit_status::kInUse);
  // The message gives the full path with symbolic links resolved, so the expected one is made
  // canonical as well.
  EXPECT_EQ(errors, "vocabolo-import: the dictionary in " +
                        std::filesystem::canonical(".").string() + " is in use by " +
                        thisProcessName() + " (pid " + std::to_string(::getpid()) + ")\n");
  EXPECT_EQ(run("vocabolo-export", "--output=out.txt", errors), 0) << errors;
  // Skips the header up to its line end. The row has all nine columns: two filled cells and seven
  // empty ones, hence eight tabs.
  EXPECT_EQ(dir.read("out.txt").substr(dir.read("out.txt").find('\n') + 1),
            "cat\tgatto\t\t\t\t\t\t\t\n");
  // A dry run gets through while the lock is held, unlike the real import of the same list above.
  EXPECT_EQ(run("vocabolo-import", "--dry-run words.txt", errors), 0) << errors;
  EXPECT_EQ(dictionaryBytes(), before);
}

}  // namespace
}  // namespace vocabolo::testing

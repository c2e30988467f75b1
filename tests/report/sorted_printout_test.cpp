// The sorted printout: the list walked forward or in reverse, the keys that
// pause, abort and redo it, further copies, the list deleted on every way
// out, and the menu after a printer failure working on the files it expects.
#include <gtest/gtest.h>

#include <algorithm>

#include "store/sorted_list_format.h"
#include "tests/report/report_harness.h"
#include "tests/report/sort_programs.h"

namespace vocabolo::testing {
namespace {

using Words = std::vector<std::string>;

const std::string kCopyQuestion = "     Do you want to print another copy (Y/N)? ";
const std::string kPaused = "     PRINTING PAUSED * Press any key to continue... ";
const std::string kRedo = "     REDO REPORT * Press any key to continue...  ";

// Record order cat, dog, ant; sorted on the English word the list is 3, 1, 2.
const std::vector<EntryTexts> kEntries = {
    {"cat", "gatto", "kat"}, {"dog", "cane", "dog"}, {"ant", "formica", "ant"}};
const std::string kCat = entryLine("cat", "gatto", "kat");
const std::string kDog = entryLine("dog", "cane", "dog");
const std::string kAnt = entryLine("ant", "formica", "ant");

// Retrieve all, sorted on field 1, printed in reverse.
const std::string kSortedReverse = keys::retrieveAll() + keys::sortedOn(1, 'r');

std::string row23(ReportHarness& h, const std::string& prompt) {
  return h.text(23, 1, static_cast<int>(prompt.size()));
}

// The walk looks for a key after each entry; `checks` of them find none
// before `keys` arrive.
void keysAfterChecks(ReportHarness& h, int checks, const char* keys) {
  if (checks > 0) h.pause((checks - 0.5) * kPeekSeconds);
  h.type(keys);
}

TEST(SortedPrintout, KeysDuringTheWalkPauseAbortOrRedoIt) {
  struct Case {
    const char* name;
    int checks;
    const char* keys;
    Words printed;
    std::string row23;
    bool listLeft;
  };
  const Case kCases[] = {
      {"no key: the list in reverse", 0, "", {"dog", "cat", "ant"}, kCopyQuestion, true},
      {"P pauses after the second", 1, "P", {"dog", "cat"}, kPaused, true},
      {"any key after P continues, A too", 1, "PA", {"dog", "cat", "ant"}, kCopyQuestion, true},
      {"p in small letters", 1, "pr", {"dog", "cat", "ant"}, kCopyQuestion, true},
      {"X is ignored", 0, "X", {"dog", "cat", "ant"}, kCopyQuestion, true},
      {"X then A, both waiting: A aborts", 0, "XA", {"dog"}, kReportMenuPrompt, false},
      {"a aborts after the second", 1, "a", {"dog", "cat"}, kReportMenuPrompt, false},
      {"R waits for a key", 1, "R", {"dog", "cat"}, kRedo, true},
      {"r and a key redo from the start",
       1,
       "rx",
       {"dog", "cat", "dog", "cat", "ant"},
       kCopyQuestion,
       true},
  };
  for (const Case& c : kCases) {
    ReportHarness h;
    FakeSortProgram zsort = realSort();
    h.setPrograms(&zsort);
    addEntries(kEntries);
    h.type(kSortedReverse);
    keysAfterChecks(h, c.checks, c.keys);
    ASSERT_TRUE(h.run().scriptEnded) << c.name;
    EXPECT_EQ(printedWords(h.printer().bytes()), c.printed) << c.name;
    EXPECT_EQ(row23(h, c.row23), c.row23) << c.name;
    EXPECT_EQ(h.dir().exists("SRTDLIST.FW3"), c.listLeft) << c.name;
  }
}

TEST(SortedPrintout, RedoStartsANewPageOneRightBelowTheLastLinePrinted) {
  ReportHarness h;
  FakeSortProgram zsort = realSort();
  h.setPrograms(&zsort);
  addEntries(kEntries);
  h.type(kSortedReverse);
  keysAfterChecks(h, 1, "Rx");
  ASSERT_TRUE(h.run().scriptEnded);
  EXPECT_EQ(h.printer().bytes(),
            firstPageHeader() + kDog + kCat + firstPageHeader() + kDog + kCat + kAnt);
}

TEST(SortedPrintout, AnotherCopyPrintsFromPageOneRightAfterTheLastLine) {
  struct Case {
    const char* answers;  // at the copy question, each after the walk before it
    std::vector<const char*> more;
    int copies;
  };
  const Case kCases[] = {
      {"n\r", {}, 1},   {"N\r", {}, 1},    {"y\r", {"n\r"}, 2}, {"Y\r", {"y\r", "n\r"}, 3},
      {"\rn\r", {}, 1}, {"x\rn\r", {}, 1}, {"\x08n\r", {}, 1},
  };
  for (const Case& c : kCases) {
    ReportHarness h;
    FakeSortProgram zsort = realSort();
    h.setPrograms(&zsort);
    addEntries(kEntries);
    h.type(kSortedReverse).pause().type(c.answers);
    for (const char* answer : c.more) h.pause().type(answer);
    ASSERT_TRUE(h.run().scriptEnded) << c.answers;
    std::string expected;
    for (int i = 0; i < c.copies; ++i) expected += firstPageHeader() + kDog + kCat + kAnt;
    EXPECT_EQ(h.printer().bytes(), expected) << c.answers;
    EXPECT_EQ(row23(h, kReportMenuPrompt), kReportMenuPrompt) << c.answers;
    EXPECT_FALSE(h.dir().exists("SRTDLIST.FW3")) << c.answers;
  }
}

TEST(SortedPrintout, AnAbortRedrawsTheScreenWithTheCountReadAnew) {
  ReportHarness h;
  // Another entry arrives while zsort runs; the list names the first three.
  FakeSortProgram zsort([] {
    PosixFileSystem files;
    std::ostringstream errors;
    ASSERT_EQ(runZsort(files, errors), 0) << errors.str();
    addEntries({{"bee", "ape", "bi"}});
  });
  h.setPrograms(&zsort);
  addEntries(kEntries);
  h.type(kSortedReverse).type("XA");
  ASSERT_TRUE(h.run().scriptEnded);
  EXPECT_EQ(printedWords(h.printer().bytes()), Words{"dog"});
  EXPECT_FALSE(h.dir().exists("SRTDLIST.FW3"));
  EXPECT_EQ(h.text(1, 62, 12), "     4 Words");
  EXPECT_EQ(h.text(2, 29, 23), "DICTIONARY PRINT SCREEN");
  EXPECT_EQ(h.text(6, 6, 20), std::string(20, ' '));  // the numbering is gone
  EXPECT_EQ(row23(h, kReportMenuPrompt), kReportMenuPrompt);
}

TEST(SortedPrintout, PrintsTheListedRecordsThatTheSelectionTakes) {
  struct Case {
    const char* name;
    std::string search;
    std::vector<std::int16_t> list;
    Words printed;
  };
  // A list longer than zsort ever leaves: the places past its most are
  // printed as well, in their order.
  std::vector<std::int16_t> longList(kMaxEntries, 1);
  longList.insert(longList.end(), {2, 3, 5, 2});
  Words longPrinted(kMaxEntries, "cat");
  longPrinted.insert(longPrinted.end(), {"dog", "ant", "dog"});
  // clang-format off
  const Case kCases[] = {
      {"an empty list prints nothing", keys::retrieveAll(), {}, {}},
      {"a record beyond the entry file is not printed", keys::retrieveAll(), {5, 2, 3}, {"dog", "ant"}},
      {"a record listed twice is printed twice", keys::retrieveAll(), {2, 3, 2}, {"dog", "ant", "dog"}},
      {"anywhere: only the entries with the text", keys::searchAnywhere("an"), {3, 1, 2}, {"ant", "dog"}},
      {"a field search", keys::searchInField(2, "att"), {3, 1, 2}, {"cat"}},
      {"a list longer than zsort leaves", keys::retrieveAll(), longList, longPrinted},
  };
  // clang-format on
  for (const Case& c : kCases) {
    ReportHarness h;
    FakeSortProgram zsort = listOf(c.list);
    h.setPrograms(&zsort);
    addEntries(kEntries);
    // Long enough for the walk to look for a key after each place.
    const double walk = std::max(kPause, 2 * kPeekSeconds * static_cast<double>(c.list.size()));
    h.type(c.search).type(keys::sortedOn(1, 'f')).pause(walk).type(keys::noOtherCopy());
    ASSERT_TRUE(h.run().scriptEnded) << c.name;
    EXPECT_EQ(printedWords(h.printer().bytes()), c.printed) << c.name;
    if (c.printed.empty()) {
      EXPECT_EQ(h.printer().bytes(), "") << c.name;
    }
    EXPECT_FALSE(h.dir().exists("SRTDLIST.FW3")) << c.name;
    EXPECT_EQ(row23(h, kReportMenuPrompt), kReportMenuPrompt) << c.name;
  }
}

TEST(SortedPrintout, AbortAfterAPrinterFailureLeavesAWorkingMenuAndNoList) {
  // The page goes out in one send; the printer takes it up to the tenth byte
  // of the second entry line.
  OnceFailingPrinter printer(1, firstPageHeader().size() + kDog.size() + 10);
  ReportHarness h(kVocabularyFields, &printer);
  FakeSortProgram zsort = realSort();
  h.setPrograms(&zsort);
  addEntries(kEntries);
  // The pause keeps the answer from the walk's key check; the alarm takes longer.
  h.type(kSortedReverse).pause(0.01).type("a");
  h.type("g\r").pause().type("ant\r").pause();
  ASSERT_TRUE(h.run().scriptEnded);
  EXPECT_EQ(printer.bytes(),
            firstPageHeader() + kDog + kCat.substr(0, 10) + firstPageHeader() + kAnt);
  EXPECT_FALSE(h.dir().exists("SRTDLIST.FW3"));
  EXPECT_EQ(row23(h, kReportMenuPrompt), kReportMenuPrompt);
}

}  // namespace
}  // namespace vocabolo::testing

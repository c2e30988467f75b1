// The sort step: the sort question and the field question with their
// answers, the numbered fields and the search text written back, the job
// file zsort is given, the files all closed while it runs, and the report
// printed unsorted when there is nothing to sort or no zsort to sort with.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/report/report_harness.h"
#include "tests/report/sort_programs.h"

namespace vocabolo::testing {
namespace {

using Words = std::vector<std::string>;

// Takes the report from the search through the sort step to the printout, with a FakeSortProgram
// standing in for the external sorter. The sort question leads to the field question, then the job
// file is written and the sorter run, and only then is the print direction asked. The tests check
// the order of the printed words, the job file, the screen and how often the sorter was looked for
// or started. A test sets up the harness, its sorter and the entries before it queues keys and
// calls run(); where the keys run out, the prompt left on row 23 shows how far the step came.
const std::string kSortQuestion = "    Do you want your Report in sorted order (Y/N)? ";
const std::string kFieldQuestion = "    What Field do you want to Sort on? (1, 2 or 3): ";
const std::string kDirectionQuestion = "    Print in <F>orward or <R>everse order? ";

// Record order dog, cat, ant; each of the three fields sorts them otherwise.
const std::vector<EntryTexts> kEntries = {
    {"dog", "cane", "zog"}, {"cat", "gatto", "kat"}, {"ant", "formica", "mant"}};
// This is also kByEnglish backwards, so a reverse sort on field 1 would look like no sort at all.
// Tests that tell sorted from unsorted by the words need another field or the forward direction.
const Words kRecordOrder = {"dog", "cat", "ant"};
const Words kByEnglish = {"ant", "cat", "dog"};
const Words kByItalian = {"dog", "ant", "cat"};     // cane, formica, gatto
const Words kBySoundsLike = {"cat", "ant", "dog"};  // kat, mant, zog

// Reads only as many columns as the prompt is long; a match says nothing about an answer typed
// behind it.
std::string row23(ReportHarness& h, const std::string& prompt) {
  return h.text(23, 1, static_cast<int>(prompt.size()));
}

TEST(SortQuestion, NSaysUnsortedYAndABlankSortAnythingElseAsksAgain) {
  struct Case {
    const char* answers;  // after retrieve all; a sort goes on forward
    Words printed;
  };
  // An answer that is not understood must leave the same question waiting, so "x\rn\r" takes the n
  // as a second answer and prints unsorted. Backspace on the empty answer changes nothing, and
  // "yes" counts as Y.
  const Case kCases[] = {
      {"n\r", kRecordOrder},       {"N\r", kRecordOrder},     {"y\r2\rf\r", kByItalian},
      {"Y\r2\rf\r", kByItalian},   {" \r2\rf\r", kByItalian}, {"\rn\r", kRecordOrder},
      {"x\rn\r", kRecordOrder},    {"\x08n\r", kRecordOrder}, {"yes\r2\rf\r", kByItalian},
      {"\ry\r2\rf\r", kByItalian},
  };
  for (const Case& c : kCases) {
    ReportHarness h;
    FakeSortProgram zsort = realSort();
    h.setPrograms(&zsort);
    addEntries(kEntries);
    h.type(keys::retrieveAll()).type(c.answers).pause().type(keys::noOtherCopy());
    ASSERT_TRUE(h.run().scriptEnded) << c.answers;
    EXPECT_EQ(printedWords(h.printer().bytes()), c.printed) << c.answers;
    // The expected number of runs is derived from the expected words: record order means the
    // sorter was never started. This works because kByItalian differs from kRecordOrder.
    EXPECT_EQ(zsort.runs.size(), c.printed == kRecordOrder ? 0u : 1u) << c.answers;
    EXPECT_EQ(row23(h, kReportMenuPrompt), kReportMenuPrompt) << c.answers;
    // Whether or not a sort took place, no sorted list may be left behind once the report is back
    // at its menu.
    EXPECT_FALSE(h.dir().exists("SRTDLIST.FW3")) << c.answers;
  }
}

TEST(FieldQuestion, TakesTheNumberTheAnswerBeginsWithFromOneToThree) {
  struct Case {
    const char* answers;
    Words printed;
  };
  // Blanks before the number and other characters after it do no harm: " 2", "2." and "2x" all
  // mean 2. A number outside 1 to 3, or none, asks again and the 3 that follows is taken. The
  // Backspace case is split into two literals because 3 is a hex digit and would otherwise become
  // part of the \x08 escape.
  const Case kCases[] = {
      {"1\r", kByEnglish},
      {"2\r", kByItalian},
      {"3\r", kBySoundsLike},
      {" 2\r", kByItalian},
      {"2.\r", kByItalian},
      {"2x\r", kByItalian},
      {"0\r3\r", kBySoundsLike},
      {"4\r3\r", kBySoundsLike},
      {"99\r3\r", kBySoundsLike},
      {"-1\r3\r", kBySoundsLike},
      {"x\r3\r", kBySoundsLike},
      {"\r3\r", kBySoundsLike},
      {"\x08"
       "3\r",
       kBySoundsLike},
  };
  for (const Case& c : kCases) {
    ReportHarness h;
    FakeSortProgram zsort = realSort();
    h.setPrograms(&zsort);
    addEntries(kEntries);
    // y answers the sort question and f the direction. If a refused field answer left the field
    // question, the keys after it would go to the wrong prompts.
    h.type(keys::retrieveAll() + "y\r")
        .type(c.answers)
        .type("f\r")
        .pause()
        .type(keys::noOtherCopy());
    ASSERT_TRUE(h.run().scriptEnded) << c.answers;
    EXPECT_EQ(printedWords(h.printer().bytes()), c.printed) << c.answers;
    // One run even when the first answer was refused: the sorter starts only after a valid number.
    EXPECT_EQ(zsort.runs.size(), 1u) << c.answers;
  }
}

TEST(FieldQuestion, IsAskedUnderTheNumberedFieldsWithEveryFileClosed) {
  ReportHarness h;
  FakeSortProgram zsort = realSort();
  h.setPrograms(&zsort);
  addEntries(kEntries);
  h.type(keys::retrieveAll() + "y\r");
  ASSERT_TRUE(h.run().scriptEnded);
  EXPECT_EQ(row23(h, kFieldQuestion), kFieldQuestion);
  // The number and 19 dots fill the 20 columns of a field; the three fields begin at columns 6, 30
  // and 54.
  const std::string dots(19, '.');
  EXPECT_EQ(h.text(6, 6, 20), "1" + dots);
  EXPECT_EQ(h.text(6, 30, 20), "2" + dots);
  EXPECT_EQ(h.text(6, 54, 20), "3" + dots);
  EXPECT_EQ(h.console().screen().attribute(6, 54), attributeOf(14, 0));
  EXPECT_EQ(openDictionaryFiles(), std::vector<std::string>{});
}

TEST(FieldQuestion, TheSearchTextOfAFieldSearchIsWrittenBackInItsField) {
  ReportHarness h;
  FakeSortProgram zsort = realSort();
  h.setPrograms(&zsort);
  addEntries(kEntries);
  // Field 2 holds "att" (gatto); the sort is on field 1.
  h.type(keys::searchInField(2, "att") + keys::sortedOn(1));
  ASSERT_TRUE(h.run().scriptEnded);
  // The direction question comes after the sort, so the fields checked below are as they stand
  // once the sorter has run.
  EXPECT_EQ(row23(h, kDirectionQuestion), kDirectionQuestion);
  EXPECT_EQ(h.text(6, 6, 20), "1" + std::string(19, '.'));
  // Three letters of search text and 17 dots again make 20 columns.
  EXPECT_EQ(h.text(6, 30, 20), "att" + std::string(17, '.'));
  // The text and the dots differ in background: column 30 holds the first letter, column 33 the
  // first dot.
  EXPECT_EQ(h.console().screen().attribute(6, 30), attributeOf(14, 4));
  EXPECT_EQ(h.console().screen().attribute(6, 33), attributeOf(14, 0));
}

TEST(FieldQuestion, ADisplayOnlyFieldIsRefusedAndTheSortQuestionAskedAgain) {
  struct Case {
    const char* afterNotice;  // "x" ends the notice
    Words printed;
    std::string job;  // "" when zsort is not run
    std::string row23;
  };
  // The first case stops at the notice, before anything is printed or a job written. The second
  // ends the notice and declines the sort. The third sorts on field 3; without the 20 bytes of
  // field 2 the record shrinks from 468 to 448.
  const Case kCases[] = {
      {"", {}, "", "> Cannot Sort on Display Only Fields <"},
      {"xn\r", {"dog"}, "", kReportMenuPrompt},
      // Field 2 is not in the record: field 3 follows field 1 at offset 20.
      {"xy\r3\rf\r", {"dog"}, "VOCABOLO.DAT\r\n 448 \r\nA\r\n 20 \r\n 20 \r\n", kReportMenuPrompt},
  };
  std::array<FieldDef, kFieldCount> rows = kVocabularyFields;
  rows[1].type = FieldType::DisplayOnly;
  for (const Case& c : kCases) {
    ReportHarness h(rows);
    FakeSortProgram zsort = realSort();
    h.setPrograms(&zsort);
    addEntries({{"dog", "cane", "zog"}});
    // The entry file is laid out for 468-byte records: only the first is read
    // whole, so the search takes the entry by its word.
    h.type(keys::searchAnywhere("dog") + keys::sortedOn(2)).type(c.afterNotice);
    // In the first case a further key could end the notice that is to be checked, so none is
    // queued.
    if (*c.afterNotice != '\0') h.pause().type(keys::noOtherCopy());
    ASSERT_TRUE(h.run().scriptEnded) << c.afterNotice;
    EXPECT_EQ(row23(h, c.row23), c.row23) << c.afterNotice;
    EXPECT_EQ(printedWords(h.printer().bytes()), c.printed) << c.afterNotice;
    EXPECT_EQ(h.dir().read("ZSORTJOB.CMD"), c.job) << c.afterNotice;
  }
}

TEST(FieldQuestion, OnlyTheStoredFieldsAreNumbered) {
  std::array<FieldDef, kFieldCount> rows = kVocabularyFields;
  rows[1].type = FieldType::DisplayOnly;
  ReportHarness h(rows);
  FakeSortProgram zsort = realSort();
  h.setPrograms(&zsort);
  addEntries({{"dog", "cane", "zog"}});
  h.type(keys::retrieveAll() + "y\r");
  ASSERT_TRUE(h.run().scriptEnded);
  EXPECT_EQ(h.text(6, 6, 20), "1" + std::string(19, '.'));
  // The place of the display-only field stays blank, and the last field keeps its number 3 instead
  // of moving up to 2.
  EXPECT_EQ(h.text(6, 30, 20), std::string(20, ' '));
  EXPECT_EQ(h.text(6, 54, 20), "3" + std::string(19, '.'));
}

TEST(SortJob, HoldsTheEntryFileAndTheKeyFieldAndReplacesAnEarlierJob) {
  struct Case {
    const char* field;
    std::string job;
    std::size_t length;
  };
  // The last number is the offset of the key field, 20 bytes for each field before it: 0, 20 and
  // 40. The one-digit offset makes the first job a byte shorter, 35 instead of 36, line ends
  // included.
  const Case kCases[] = {
      {"1", "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 0 \r\n", 35},
      {"2", "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 20 \r\n", 36},
      {"3", "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 40 \r\n", 36},
  };
  for (const Case& c : kCases) {
    ReportHarness h;
    std::string jobSeen;
    // A marker that the action overwrites. Without it an empty list could also mean that the
    // sorter never ran.
    std::vector<std::string> openWhileSorting = {"not run"};
    // The action runs inside h.run(), the only moment when the job and the open files can be seen
    // as the sorter would find them.
    FakeSortProgram zsort([&] {
      jobSeen = h.dir().read("ZSORTJOB.CMD");
      openWhileSorting = openDictionaryFiles();
    });
    h.setPrograms(&zsort);
    addEntries(kEntries);
    // Longer than any of the jobs, so old bytes would show behind the new job if the file were
    // overwritten without being cut.
    h.dir().write("ZSORTJOB.CMD", std::string(100, 'x'));
    h.type(keys::retrieveAll() + "y\r").type(c.field).type("\r");
    ASSERT_TRUE(h.run().scriptEnded) << c.field;
    EXPECT_EQ(jobSeen, c.job) << c.field;
    EXPECT_EQ(jobSeen.size(), c.length) << c.field;
    EXPECT_EQ(h.dir().read("ZSORTJOB.CMD"), c.job) << c.field;  // stays after the run
    EXPECT_EQ(openWhileSorting, std::vector<std::string>{}) << c.field;
    EXPECT_EQ(zsort.runs, std::vector<std::string>{"/companions/zsort"}) << c.field;
  }
}

// Links planted as the job file and the sorted list are replaced, never
// written through, and a link left as the list makes no file where it points.
TEST(SortJob, PlantedLinksAreReplacedNotFollowed) {
  ReportHarness h;
  FakeSortProgram zsort = realSort();
  h.setPrograms(&zsort);
  addEntries(kEntries);
  h.dir().write("precious", "keep me");
  // The link's name is relative and so lands in the current directory, which is where the report
  // writes its job.
  std::filesystem::create_symlink(h.dir().path() / "precious", "ZSORTJOB.CMD");
  // This link points at a file that does not exist; writing through it would create that file,
  // which the check on "nowhere" would find.
  std::filesystem::create_symlink(h.dir().path() / "nowhere", "SRTDLIST.FW3");
  h.type(keys::retrieveAll() + keys::sortedOn(1, 'f'));
  ASSERT_TRUE(h.run().scriptEnded);
  EXPECT_EQ(h.dir().read("precious"), "keep me");
  // is_symlink looks at the name itself. Reading the job alone would not do, since a job written
  // through the link would read back the same.
  EXPECT_FALSE(std::filesystem::is_symlink("ZSORTJOB.CMD"));
  EXPECT_EQ(h.dir().read("ZSORTJOB.CMD"), "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 0 \r\n");
  EXPECT_FALSE(std::filesystem::exists(h.dir().path() / "nowhere"));

  // A sort that leaves the link there: the list is only read, so nothing is
  // made where it points, and the report starts afresh as for an empty list.
  ReportHarness again;
  // Does nothing when run, so the planted link is still in place when the report comes to read the
  // list.
  FakeSortProgram idle([] {});
  again.setPrograms(&idle);
  addEntries(kEntries);
  std::filesystem::create_symlink(again.dir().path() / "nowhere", "SRTDLIST.FW3");
  again.type(keys::retrieveAll() + keys::sortedOn(1));
  ASSERT_TRUE(again.run().scriptEnded);
  // Shows that the sort step was reached; otherwise the missing file would prove nothing.
  EXPECT_EQ(idle.runs.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(again.dir().path() / "nowhere"));
  EXPECT_NE(again.row(2).find("DICTIONARY PRINT SCREEN"), std::string::npos);
}

TEST(SortJob, TheLoadingNoticeStandsWhileZsortRuns) {
  ReportHarness h;
  std::string shown;
  // The row is read while the sorter runs, because later prompts overwrite the notice.
  FakeSortProgram zsort([&] { shown = h.text(23, 1, 40); });
  h.setPrograms(&zsort);
  addEntries(kEntries);
  h.type(keys::retrieveAll() + keys::sortedOn(1));
  ASSERT_TRUE(h.run().scriptEnded);
  // The notice is 32 columns long and the field question before it on this row was longer. The 8
  // blanks prove that its tail was cleared.
  EXPECT_EQ(shown, "     Loading Sort Routine  ...  " + std::string(8, ' '));
}

TEST(NoSortQuestion, WithoutZsortOrWithoutEntriesTheReportIsUnsorted) {
  struct Case {
    const char* name;
    bool runner;
    bool there;
    bool deleteAll;
    Words printed;
    int lookups;
  };
  // The lookup counts tell the cases apart. Without a runner there is nothing to ask, a missing
  // sorter is looked for once, and with no active entries the menu stops the report before any
  // lookup.
  const Case kCases[] = {
      {"no runner", false, false, false, kRecordOrder, 0},
      {"zsort not beside vocabolo", true, false, false, kRecordOrder, 1},
      {"no active entries: the menu refuses S", true, true, true, {}, 0},
  };
  for (const Case& c : kCases) {
    ReportHarness h;
    FakeSortProgram zsort([] {}, c.there);
    if (c.runner) h.setPrograms(&zsort);
    addEntries(kEntries);
    if (c.deleteAll) {
      for (const EntryTexts& entry : kEntries) ASSERT_TRUE(deleteEntry(entry[0]));
    }
    // No answer to a sort question is queued. If the question were asked after all, the run would
    // stop there with nothing printed and the wrong prompt on row 23.
    h.type(keys::retrieveAll()).pause();
    ASSERT_TRUE(h.run().scriptEnded) << c.name;
    EXPECT_EQ(printedWords(h.printer().bytes()), c.printed) << c.name;
    EXPECT_EQ(zsort.lookups, c.lookups) << c.name;
    EXPECT_TRUE(zsort.runs.empty()) << c.name;
    EXPECT_EQ(row23(h, kReportMenuPrompt), kReportMenuPrompt) << c.name;
  }
}

TEST(SortProgramFailure, GoesToTheReportHandler) {
  struct Case {
    const char* name;
    int findFailure;  // looking for zsort fails with this code
    int runFailure;   // starting it fails with this code
    std::string message;
  };
  // The number in the message tells the two steps apart: 8800 for the lookup, 8850 for the start.
  // Code 7 has a message of its own without a number.
  const Case kCases[] = {
      {"zsort cannot be started", 0, 5,
       "Report program error 5 trapped at line 8850 . Program aborting."},
      {"too little memory to start it", 0, 7, "\x04\x04\x04 OUT OF MEMORY \x04\x04\x04"},
      {"looking for it fails", 70, 0,
       "Report program error 70 trapped at line 8800 . Program aborting."},
  };
  for (const Case& c : kCases) {
    ReportHarness h;
    // In the last case the lookup throws first, so this action is not reached and its code 0 is
    // never used.
    FakeSortProgram zsort([&] { throw RunTimeError(c.runFailure, "starting zsort"); });
    zsort.findFailure = c.findFailure;
    h.setPrograms(&zsort);
    addEntries(kEntries);
    h.type(keys::retrieveAll() + keys::sortedOn(1));
    const ReportHarness::Result result = h.run();
    EXPECT_FALSE(result.scriptEnded) << c.name;
    // The failure must end the program; neither the menu nor an unsorted report may follow, hence
    // the empty printer below.
    EXPECT_EQ(result.left, Place::End) << c.name;
    EXPECT_NE(result.farewell.find(c.message), std::string::npos) << c.name << result.farewell;
    EXPECT_EQ(h.printer().bytes(), "") << c.name;
  }
}

}  // namespace
}  // namespace vocabolo::testing

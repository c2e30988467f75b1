// The DICTIONARY PRINT SCREEN, its count line, the report menu's answers,
// the notice when there is nothing to search, and the help pages at the
// report's prompts.
#include <gtest/gtest.h>

#include "store/control_record.h"
#include "store/data_files.h"
#include "tests/report/report_harness.h"
#include "tests/support/fixture_rows.h"

namespace vocabolo::testing {
namespace {

// Drives the report through scripted keystrokes and reads the answers back from the emulated
// screen, cell by cell. A Scenario comes first, then the dictionary entries, then the queued keys,
// and run() plays them. When the keys run out the run stops with scriptEnded set, and the prompt
// still waiting on row 23 tells how far the keys led. Tests that pass Place::EnterReport start
// inside the report; the others start at the main menu and must type their way in.
const std::vector<EntryTexts> kThreeEntries = {
    {"cat", "gatto", "kat"}, {"dog", "cane", "dog"}, {"house", "casa", "haus"}};

TEST(ReportScreen, PFromTheMainMenuDrawsThePrintScreenWithItsColours) {
  Scenario s;
  addEntries(kThreeEntries);
  s.type("p\r");
  ASSERT_TRUE(s.run().scriptEnded);
  const std::vector<std::string> expected = fixtureRows("report_screen.txt");
  // An ASSERT, because the loop below indexes the fixture by row - 1 and would read past the end
  // of a shorter one.
  ASSERT_EQ(expected.size(), 22u);
  for (int row = 1; row <= 22; ++row) EXPECT_EQ(s.row(row), expected[row - 1]) << "row " << row;
  // Padding the prompt to 80 columns also proves that nothing is left over to the right of it.
  EXPECT_EQ(s.text(23, 1, 80), kReportMenuPrompt + std::string(80 - kReportMenuPrompt.size(), ' '));

  struct Colour {
    int row, column, foreground, background;
  };
  const Colour kColours[] = {
      {1, 1, 14, 4},  {1, 5, 14, 4},   {1, 11, 14, 4}, {1, 62, 14, 4}, {2, 29, 14, 4},
      {4, 12, 14, 4}, {5, 3, 14, 4},   {5, 4, 14, 0},  {6, 6, 14, 0},  {7, 75, 14, 0},
      {7, 76, 14, 4}, {9, 5, 15, 4},   {13, 5, 15, 4}, {19, 5, 15, 4}, {21, 1, 14, 4},
      {23, 5, 14, 4}, {25, 80, 14, 4},
  };
  for (const Colour& c : kColours) {
    EXPECT_EQ(s.attribute(c.row, c.column), attributeOf(c.foreground, c.background))
        << c.row << "," << c.column;
  }
}

// An index of `count` nodes with a control record that counts them all
// active: the count line reads only the control record.
void writeCountedIndex(int count) {
  std::string control;
  // The casts limit count to 32767, the largest 16-bit value and the largest case below.
  encodeControlRecord({1, static_cast<std::int16_t>(count), static_cast<std::int16_t>(count)},
                      control);
  // 25 zero bytes for each node, so 32767 nodes make a file of 819,175 bytes. Both streams are
  // temporaries that close at the end of their statement, so the files are complete before the run
  // opens them.
  std::ofstream(kIndexFileName, std::ios::binary)
      << std::string(static_cast<std::size_t>(count) * 25, '\0');
  std::ofstream(kControlFileName, std::ios::binary) << control;
}

TEST(ReportScreen, TheCountLineShowsTheActiveEntriesInSixColumns) {
  struct Case {
    int count;
    const char* line;
  };
  const Case kCases[] = {
      {0, "     0 Words"}, {5, "     5 Words"}, {1234, " 1,234 Words"}, {32767, "32,767 Words"}};
  for (const Case& c : kCases) {
    Scenario s;
    // Five entries are really added, so the count comes from the program's own bookkeeping; the
    // large counts are planted because adding that many would be slow. For zero nothing is
    // written, which tests a dictionary without entries.
    if (c.count == 5) {
      addEntries({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    } else if (c.count > 0) {
      writeCountedIndex(c.count);
    }
    ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
    // Six right-aligned columns for the number, a blank and "Words" make 12, in columns 62 to 73.
    // "32,767" fills all six.
    EXPECT_EQ(s.text(1, 62, 12), c.line) << c.count;
    // Columns 74 to 80 are the rest of the row, so a count line that ran too wide would show here.
    EXPECT_EQ(s.text(1, 74, 7), std::string(7, ' ')) << c.count;
  }
}

TEST(ReportMenu, AnswersAndEdgeCases) {
  struct Case {
    const char* name;
    const char* keys;
    std::string row23;  // the prompt waiting when the keys have run out
    int refusals;       // 1500 Hz tones
  };
  // The two blanks after the prompt prove that a rejected letter was wiped from the answer's
  // place.
  const std::string menuLine = kReportMenuPrompt + "  ";
  // The answer holds one letter. In "sx" the s stays, the x is refused with one tone and no Enter
  // follows, so the s is still on show. With Backspace and Enter added the answer is empty again
  // and the menu comes back.
  const Case kCases[] = {
      {"Enter alone", "\r", kReportMenuPrompt, 0},
      {"another letter", "x\r", menuLine, 0},
      {"Backspace at the empty answer", "\x08", menuLine, 0},
      {"a second letter refused", "sx", kReportMenuPrompt + "s", 1},
      {"a second letter refused, Backspace, Enter", "sx\x08\r", menuLine, 1},
      {"G", "G\r", kGetPrompt, 0},
      {"g", "g\r", kGetPrompt, 0},
      {"S", "S\r", kSearchKindPrompt, 0},
      {"s", "s\r", kSearchKindPrompt, 0},
      {"D", "D\r", kFilingMenuPrompt, 0},
      {"d", "d\r", kFilingMenuPrompt, 0},
  };
  for (const Case& c : kCases) {
    Scenario s;
    addEntries(kThreeEntries);
    s.type(c.keys);
    ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded) << c.name;
    // Only as many columns as row23 is long are compared, so a bare prompt says nothing about the
    // cells behind it.
    EXPECT_EQ(s.text(23, 1, static_cast<int>(c.row23.size())), c.row23) << c.name;
    EXPECT_EQ(s.tonesOf(1500), c.refusals) << c.name;
  }
}

TEST(ReportMenu, EEndsTheProgramOnAnEmptyWhiteOnBlackScreen) {
  for (const char* key : {"E\r", "e\r"}) {
    Scenario s;
    addEntries(kThreeEntries);
    s.type(key);
    RunEnd end = s.run(Place::EnterReport);
    // Here scriptEnded must be false: the program has to end by itself, not stop for want of keys.
    // The exit status is looked at only after that.
    ASSERT_FALSE(end.scriptEnded) << key;
    EXPECT_EQ(end.end.status, 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(s.attribute(12, 40), attributeOf(7, 0));
  }
}

TEST(ReportMenu, SWithNoEntriesShowsANoticeForFourSecondsOrUntilAKey) {
  struct Case {
    const char* name;
    double waitAfterS;  // seconds before the script runs out
    const char* keyAfter;
    std::string row23;
  };
  const std::string notice = "    No Records In Data File.";
  // The waits of 3.5 and 4.5 seconds lie on either side of the four-second limit.
  const Case kCases[] = {
      {"still there after 3.5 seconds", 3.5, "", notice},
      {"gone after 4 seconds", 4.5, "", kReportMenuPrompt},
      {"a key ends it and is not a menu answer", 0.5, "g", kReportMenuPrompt},
  };
  for (const Case& c : kCases) {
    Scenario s;
    s.type("s\r");
    // The wait is queued between the two typings, so the order of these three calls decides when
    // the later key arrives.
    s.keys().wait(c.waitAfterS);
    s.type(c.keyAfter);
    ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded) << c.name;
    EXPECT_EQ(s.text(23, 1, static_cast<int>(c.row23.size())), c.row23) << c.name;
  }
}

TEST(ReportMenu, DAndPAgainStartTheReportAfreshWithTheCountReadAgain) {
  Scenario s;
  addEntries(kThreeEntries);
  s.type("p\r");
  s.type("d\r");                       // back to the entry screen
  s.type("a\rnew\r\r\r\r\r\r\r\r\r");  // Add one more entry there
  s.type("p\r");
  ASSERT_TRUE(s.run().scriptEnded);
  EXPECT_EQ(s.text(2, 29, 23), "DICTIONARY PRINT SCREEN");
  // Three entries plus the one added in between. A count kept from the first visit would still
  // show 3.
  EXPECT_EQ(s.text(1, 62, 12), "     4 Words");
}

// Each report prompt shows its own help page with F1 or Escape: the title
// on the window's top line and the page's first line below it.
TEST(ReportHelp, EachPromptShowsItsPageWithF1OrEscape) {
  struct Case {
    const char* prompt;
    const char* keys;  // to reach the prompt
    bool f1;           // F1, else Escape
    const char* title;
    int titleRow;
    const char* firstLine;
  };
  const Case kCases[] = {
      {"menu", "", true, "G/S/E", 7, "* GET"},
      {"menu", "", false, "G/S/E", 7, "* GET"},
      {"search kind", "s\r", true, "Search Type", 7, "* Search in a FIELD"},
      {"search string", "s\ra\r", false, "Search String", 9,
       "Type in the string you wish to search for. If this"},
      {"get key", "g\r", true, "Get Record", 9, "The Get command operates on the key field. Enter"},
      {"field walk", "s\rf\r", false, "Select Field", 9,
       "By continually pressing Return you can move the"},
      {"field", "s\rf\r\r", true, "Selecting Field", 8,
       "You are selecting the field to search in. Press"},
  };
  for (const Case& c : kCases) {
    Scenario s;
    addEntries(kThreeEntries);
    // For the menu cases this types nothing, so help is asked for at the first prompt.
    s.type(c.keys);
    s.keys().wait(kPause);  // after G the Get looks for a key already typed
    if (c.f1) {
      s.keys().key(extendedKey(scan::kF1));
    } else {
      s.type("\x1b");
    }
    ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded) << c.prompt;
    const std::string title = c.title;
    const std::string firstLine = c.firstLine;
    // Corner, opening bracket, title and closing bracket: the title's length plus 3 columns, 8 for
    // "G/S/E". The corner takes one column on screen though several bytes in the string, so the
    // width is counted from the plain title.
    EXPECT_EQ(s.text(c.titleRow, 13, static_cast<int>(title.size()) + 3), "╔[" + title + "]")
        << c.prompt;
    EXPECT_EQ(s.text(c.titleRow + 1, 15, static_cast<int>(firstLine.size())), firstLine)
        << c.prompt;
  }
}

TEST(ReportHelp, TheMenuPromptAndTheTypedAnswerAreThereAfterTheWindow) {
  Scenario s;
  addEntries(kThreeEntries);
  // Escape comes while the s is typed but not yet entered, so the window has to give back a
  // half-finished answer.
  s.type(
      "s\x1b"
      "x");  // x closes the window
  ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
  const std::vector<std::string> expected = fixtureRows("report_screen.txt");
  // The menu's help window has its top line on row 7. These rows must match the untouched print
  // screen again once it closes.
  for (int row = 7; row <= 15; ++row) EXPECT_EQ(s.row(row), expected[row - 1]) << "row " << row;
  EXPECT_EQ(s.text(23, 1, static_cast<int>(kReportMenuPrompt.size()) + 1), kReportMenuPrompt + "s");
  // No file of this name may stay behind in the working directory after the window has closed.
  EXPECT_FALSE(s.dir().exists("$$$$$$$$.$$$"));
}

}  // namespace
}  // namespace vocabolo::testing

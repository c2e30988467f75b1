// The program starts: the title screen, the entry screen with the word
// count, the help windows at the main menu, and the two menus' answers.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/exit_status.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/scenario.h"

namespace vocabolo::testing {
namespace {

const std::string kMainMenu =
    "    <A>dd,<G>et Record,<S>earch,<P>rint,<Q>uiz Screen or <E>nd Program: ";
const std::string kQuizMenu =
    "    <E>nglish to Italian,<I>talian to English,<R>estart or <Q>uit Program :";

TEST(StartUp, FirstStartCreatesTheThreeFilesEmptyAndDrawsTheEntryScreen) {
  Scenario s;
  RunEnd end = s.run();
  ASSERT_TRUE(end.scriptEnded);
  for (const char* name : {"VOCABOLO.DAT", "VOCABOLO.ISI", "VOCABOLO.MAP"}) {
    EXPECT_TRUE(s.dir().exists(name)) << name;
    EXPECT_EQ(s.dir().read(name), "") << name;
  }
  const std::vector<std::string> expected = fixtureRows("entry_screen.txt");
  ASSERT_EQ(expected.size(), 25u);
  for (int row = 1; row <= 22; ++row) EXPECT_EQ(s.row(row), expected[row - 1]) << "row " << row;
  EXPECT_EQ(s.text(23, 1, 72), kMainMenu);
  EXPECT_EQ(s.text(1, 62, 12), "     0 WORDS");

  struct Colour {
    int row, column, foreground, background;
  };
  const Colour kColours[] = {
      {1, 5, 14, 1},   {1, 62, 14, 1}, {4, 12, 14, 1}, {5, 4, 14, 0},
      {6, 6, 14, 0},   {6, 76, 14, 1}, {8, 26, 14, 1}, {10, 6, 14, 0},
      {20, 75, 14, 0}, {23, 5, 14, 1}, {24, 1, 14, 1},
  };
  for (const Colour& c : kColours) {
    EXPECT_EQ(s.attribute(c.row, c.column), attributeOf(c.foreground, c.background))
        << c.row << "," << c.column;
  }
}

TEST(StartUp, TheTitleScreenIsShownFirst) {
  Scenario s;
  s.keys().wait(0);  // nothing: stop at the main menu
  s.run();
  // The title's pause is a silent tone; the title itself was loaded before it.
  ASSERT_FALSE(s.tones().empty());
  EXPECT_GE(s.tones().front().frequency, 20000);
}

TEST(StartUp, WithoutTheTitleScreenItSaysSoAndCreatesNothing) {
  {
    Scenario s(/*withTitleScreen=*/false);
    ASSERT_TRUE(s.run().scriptEnded);
    EXPECT_EQ(s.text(12, 20, 41), "THE FILE USR.SCR IS MISSING, PRESS ENTER ");
    EXPECT_EQ(s.keys().bells(), 1);
  }
  Scenario s(/*withTitleScreen=*/false);
  s.type("x\r");
  RunEnd end = s.run();
  ASSERT_FALSE(end.scriptEnded);
  EXPECT_EQ(end.end.status, exit_status::kNoFile);
  EXPECT_EQ(s.row(12), std::string(80, ' '));
  EXPECT_EQ(s.attribute(12, 20), attributeOf(7, 0));
  for (const char* name : {"VOCABOLO.DAT", "VOCABOLO.ISI", "VOCABOLO.MAP"}) {
    EXPECT_FALSE(s.dir().exists(name)) << name;
  }
}

// A user's own title screen in the current directory wins; then the one
// beside the program (a build tree), then the installed one, found from the
// program's place as bin/../share/vocabolo. Only when none is there does the
// program say it is missing, and nothing is ever copied into the folder.
TEST(StartUp, TheTitleScreenIsLookedForHereThenBesideTheProgramThenInstalled) {
  struct Case {
    const char* name;
    bool here, beside, installed;
    char shown;  // the letter of the title screen that is loaded; 0: none is
  };
  const Case kCases[] = {
      {"in all three places", true, true, true, 'H'},
      {"beside the program and installed", false, true, true, 'B'},
      {"installed only", false, false, true, 'I'},
      {"nowhere", false, false, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Scenario s(/*withTitleScreen=*/false);
    std::filesystem::create_directories(s.dir().path() / "tree/bin");
    std::filesystem::create_directories(s.dir().path() / "tree/share/vocabolo");
    if (c.here) s.dir().write("USR.SCR", testTitleScreen('H'));
    if (c.beside) s.dir().write("tree/bin/USR.SCR", testTitleScreen('B'));
    if (c.installed) s.dir().write("tree/share/vocabolo/USR.SCR", testTitleScreen('I'));
    s.setPlaces(ProgramPlaces::around((s.dir().path() / "tree/bin").string()));
    try {
      s.program().filing().titleScreen();
    } catch (const ScriptEnded&) {
      // The missing-title message waits for Enter.
    }
    if (c.shown != 0) {
      EXPECT_EQ(s.text(12, 40, 1), std::string(1, c.shown));
    } else {
      EXPECT_EQ(s.text(12, 20, 41), "THE FILE USR.SCR IS MISSING, PRESS ENTER ");
    }
    EXPECT_EQ(s.dir().exists("USR.SCR"), c.here);
  }
}

TEST(StartUp, WordCountIsGroupedByThree) {
  Scenario s;
  std::vector<EntryTexts> entries;
  for (int i = 0; i < 1234; ++i) entries.push_back({"word" + std::to_string(i)});
  addEntries(entries);
  s.run();
  EXPECT_EQ(s.text(1, 62, 12), " 1,234 WORDS");
}

TEST(StartUp, EscapeAtTheMainMenuShowsPage100AndPutsTheScreenBack) {
  Scenario s;
  s.run();
  const Screen menu = s.screen();
  s.keys().key("\x1b");
  s.keys().wait(1.0);
  s.run(Place::MainMenu);
  EXPECT_EQ(s.text(11, 17, 46), "Add - Create a record and add to the data file");
  EXPECT_TRUE(s.dir().exists("$$$$$$$$.$$$"));

  Scenario t;
  t.type("\x1b").type(" ");
  t.run();
  // Every cell but the menu's answer cell is as it was (the mark may stand there).
  Screen after = t.screen();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (row == 23 && column == 73) continue;
      ASSERT_EQ(after.character(row, column), menu.character(row, column)) << row << "," << column;
      ASSERT_EQ(after.attribute(row, column), menu.attribute(row, column)) << row << "," << column;
    }
  }
  EXPECT_FALSE(t.dir().exists("$$$$$$$$.$$$"));
}

TEST(StartUp, CtrlTShowsTheCountsOfThePreparedDictionary) {
  Scenario s;
  addEntries({{"cat", "gatto"}, {"dog", "cane"}, {"house", "casa"}});
  s.type("\x14").keys().wait(1.0);
  s.run();
  EXPECT_EQ(s.text(11, 17, 50), "Technical Information On VOCABOLO:                ");
  EXPECT_EQ(s.text(12, 17, 50), "     3 Records active,      0 deleted.            ");
  EXPECT_EQ(s.text(13, 17, 50), " 9 fields occupy   468 bytes each.                ");
}

struct MenuCase {
  const char* keys;
  const char* shows;  // the prompt on row 23 when the keys have run out ("" when the program ended)
  int refusalTones;
};

TEST(Menus, Answers) {
  const MenuCase kCases[] = {
      {"e\r", "", 0},
      {"E\r", "", 0},
      {"x\r", kMainMenu.c_str(), 1},
      {"\r", kMainMenu.c_str(), 1},
      {"q\r", kQuizMenu.c_str(), 0},
      {"Q\r", kQuizMenu.c_str(), 0},
      {"q\rx\r", kQuizMenu.c_str(), 1},
      {"q\rA\r", kQuizMenu.c_str(), 1},
      {"q\rr\r", kMainMenu.c_str(), 0},
      {"q\rR\r", kMainMenu.c_str(), 0},
      {"q\rq\r", "", 0},
      {"q\rQ\r", "", 0},
  };
  for (const MenuCase& c : kCases) {
    Scenario s;
    s.type(c.keys);
    RunEnd end = s.run();
    EXPECT_EQ(s.tonesOf(1500), c.refusalTones) << c.keys;
    if (std::string(c.shows).empty()) {
      EXPECT_FALSE(end.scriptEnded) << c.keys;
      EXPECT_EQ(end.end.status, 0) << c.keys;
      EXPECT_EQ(s.row(1), std::string(80, ' ')) << c.keys;
      EXPECT_EQ(s.attribute(1, 1), attributeOf(7, 0)) << c.keys;
    } else {
      EXPECT_TRUE(end.scriptEnded) << c.keys;
      EXPECT_EQ(s.text(23, 1, static_cast<int>(std::string(c.shows).size())), c.shows) << c.keys;
    }
  }
}

TEST(Menus, RestartRereadsTheCountsWithoutTheTitleScreen) {
  Scenario s;
  s.run();
  addEntries({{"cat"}, {"dog"}});  // another writer, seen only after a restart
  s.type("q\rr\r");
  s.keys().clearRecords();
  s.run(Place::MainMenu);
  EXPECT_EQ(s.text(1, 62, 12), "     2 WORDS");
  for (const ScriptConsole::Tone& tone : s.tones()) EXPECT_LT(tone.frequency, 20000);
}

}  // namespace
}  // namespace vocabolo::testing

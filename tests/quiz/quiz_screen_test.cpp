// The quiz screen in both directions, and Change Screen between them.
#include <gtest/gtest.h>

#include "tests/quiz/quiz_fixture.h"
#include "tests/support/fixture_rows.h"

namespace vocabolo::testing {
namespace {

// The English to Italian screen with four words, as a reviewer reads it.
std::vector<std::string> englishToItalianScreen() {
  std::vector<std::string> rows = fixtureRows("quiz_screen.txt");
  // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void;
  // expectScreen checks the size again before it indexes the rows.
  EXPECT_EQ(rows.size(), 25u);
  return rows;
}

void expectScreen(const Scenario& s, const std::vector<std::string>& expected) {
  // Fatal, so that the loop cannot read past the end of a short vector. It leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(expected.size(), 25u);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.row(row), expected[row - 1]) << "row " << row;
}

TEST(QuizScreen, EnglishToItalianIsRedWithItsTextsAndTwoBlackBoxes) {
  Scenario s;
  addEntries(kDictionary);
  s.type(toQuiz('E'));
  // The script ends when the program wants a key and none is left, so the screen is checked as it
  // stands at the quiz menu.
  ASSERT_TRUE(s.run().scriptEnded);
  expectScreen(s, englishToItalianScreen());

  struct Colour {
    int row, column, foreground, background;
  };
  // Most samples sit in pairs on either side of a box edge: column 6 is red and 7 black, 30 black
  // and 31 red. That pins the boxes to columns 7 to 30 and 50 to 73.
  const Colour kColours[] = {
      {1, 1, 15, 4},  {2, 7, 15, 4},   {2, 62, 15, 4},  {4, 31, 15, 4}, {7, 58, 15, 4},
      {8, 6, 15, 4},  {8, 7, 14, 0},   {9, 8, 14, 0},   {9, 29, 14, 0}, {10, 30, 14, 0},
      {9, 31, 15, 4}, {9, 49, 15, 4},  {8, 50, 14, 0},  {9, 72, 14, 0}, {10, 73, 14, 0},
      {9, 74, 15, 4}, {13, 42, 15, 4}, {20, 27, 15, 4}, {23, 7, 15, 4}, {23, 73, 15, 4},
      {24, 1, 15, 4}, {25, 80, 15, 4},
  };
  for (const Colour& c : kColours) {
    EXPECT_EQ(s.attribute(c.row, c.column), attributeOf(c.foreground, c.background))
        << c.row << "," << c.column;
  }
  EXPECT_EQ(s.screen().character(9, 30), 186);
  EXPECT_EQ(s.screen().character(10, 73), 188);
}

// Italian to English: the title and the headings change, nothing else.
std::vector<std::string> italianToEnglishScreen() {
  std::vector<std::string> rows = englishToItalianScreen();
  // Offsets count from 0 and screen positions from 1, so rows[3] at 30 is row 4, column 31. Each
  // replacement is as long as the text it covers, so the columns after it do not shift.
  rows[3].replace(30, 18, "ITALIAN TO ENGLISH");
  rows[6].replace(14, 7, "ITALIAN");
  rows[6].replace(57, 7, "ENGLISH");
  return rows;
}

TEST(QuizScreen, ItalianToEnglishSwapsTheTitleAndTheHeadings) {
  Scenario s;
  addEntries(kDictionary);
  s.type(toQuiz('I'));
  ASSERT_TRUE(s.run().scriptEnded);
  expectScreen(s, italianToEnglishScreen());
}

TEST(QuizScreen, KeysOffTheMenuOnlyBeep) {
  Scenario s;
  addEntries(kDictionary);
  // Five keys, five bells: x, 5, Enter, the blank and F1, which goes in as a key code because it
  // is not a character.
  s.keys().type(toQuiz('E') + "x5\r ").key(extendedKey(scan::kF1));
  ASSERT_TRUE(s.run().scriptEnded);
  EXPECT_EQ(s.keys().bells(), 5);
  expectScreen(s, englishToItalianScreen());
}

TEST(QuizScreen, ChangeScreenSwitchesDirectionWithBothCountsBackAtZero) {
  struct Case {
    std::string changes;
    bool italianToEnglish;
  };
  const Case kCases[] = {{"C", true}, {"cC", false}};
  // One right and one wrong answer show both counts before the change.
  const std::string scored = toQuiz('E') + "Rcasa\rRx\r";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.changes);
    {
      // The inner braces end this scenario before the next one is built; the second run types the
      // same keys again from the start.
      Scenario s;
      addEntries(kDictionary);
      s.type(scored + c.changes);
      ASSERT_TRUE(s.run().scriptEnded);
      expectScreen(s, c.italianToEnglish ? italianToEnglishScreen() : englishToItalianScreen());
    }
    // The next wrong answer is the first of the new screen.
    Scenario s;
    addEntries(kDictionary);
    s.type(scored + c.changes + "Rx\r");
    ASSERT_TRUE(s.run().scriptEnded);
    // Had the counts gone on, the right count would still show 1 and the wrong one 2. The draw is
    // the first entry again, so the stored answer shown tells which direction is active.
    EXPECT_EQ(s.text(13, 42, 21), std::string(21, ' '));
    EXPECT_EQ(s.text(15, 42, 3), " 1 ");
    EXPECT_EQ(s.text(18, 42, 20), field(c.italianToEnglish ? "house" : "casa"));
  }
}

}  // namespace
}  // namespace vocabolo::testing

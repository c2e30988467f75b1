/*
 * Drives a text console through cursor moves, colours and writes, then reads the result back from
 * its 25 by 80 screen. Rows and columns count from 1. Most checks compare three things: the
 * characters in the cells, the attribute byte of a cell and the place where the cursor ends. The
 * colour and control-code tests run a table of cases on one console, so each case has to put the
 * cursor back where it needs it.
 */
#include "console/text_console.h"

#include <gtest/gtest.h>

#include "platform/run_time_error.h"
#include "tests/support/console_fixture.h"

namespace vocabolo::testing {
namespace {

using TextConsoleTest = ConsoleTest;

TEST_F(TextConsoleTest, ClearScreenUsesTheCurrentColoursAndHomesTheCursor) {
  // Starting away from row 1, column 1 gives the homing checks something to prove.
  console.locate(10, 40);
  console.setColor(14, 1);
  console.clearScreen();
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);
  // The four corners show that the whole screen is cleared; colour 14 on 1 gives 1 * 16 + 14 =
  // 0x1E.
  for (int row : {1, 25}) {
    for (int column : {1, 80}) {
      EXPECT_EQ(console.screen().character(row, column), ' ');
      EXPECT_EQ(attr(row, column), 0x1E);
    }
  }
}

TEST_F(TextConsoleTest, ColoursMakeTheAttributeAndBlinkSetsTheTopBit) {
  struct Case {
    int foreground;
    int background;
    int attribute;
  };
  // The background fills bits 4 to 6 and the foreground's low four bits the bottom; a foreground
  // of 16 or more sets 0x80. So 30 on 4 is 0x80 + 0x40 + 0x0E = 0xCE.
  const Case kCases[] = {
      {7, 0, 0x07}, {14, 1, 0x1E}, {14, 4, 0x4E}, {15, 7, 0x7F}, {30, 4, 0xCE}, {16, 0, 0x80},
  };
  for (const Case& c : kCases) {
    console.setColor(c.foreground, c.background);
    console.locate(1, 1);
    console.writeText("x");
    EXPECT_EQ(attr(1, 1), c.attribute) << c.foreground << " on " << c.background;
  }
  // Each value is optional: the others stay.
  console.setColor(std::nullopt, 2);
  // The last case set 16 on 0, so 16 must come back whole, with its blink part.
  EXPECT_EQ(console.foreground(), 16);
  EXPECT_EQ(console.background(), 2);
  // 31 and 7 are the highest values accepted; 32 and 8 are the first ones refused.
  EXPECT_THROW(console.setColor(32), RunTimeError);
  EXPECT_THROW(console.setColor(1, 8), RunTimeError);
}

TEST_F(TextConsoleTest, LocateMovesAndShowsTheCursorEachPartOptional) {
  console.locate(5, 10, 1);
  EXPECT_EQ(console.cursorRow(), 5);
  EXPECT_EQ(console.cursorColumn(), 10);
  EXPECT_TRUE(console.cursorVisible());
  console.locate(7);
  EXPECT_EQ(console.cursorRow(), 7);
  EXPECT_EQ(console.cursorColumn(), 10);
  console.locate(std::nullopt, 3, 0);
  EXPECT_EQ(console.cursorRow(), 7);
  EXPECT_EQ(console.cursorColumn(), 3);
  EXPECT_FALSE(console.cursorVisible());
  // Caught by hand because the error's code is checked as well as its type.
  try {
    console.locate(26, 1);
    FAIL() << "row 26 accepted";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code(), err::kArgumentRange);
  }
  EXPECT_THROW(console.locate(1, 81), RunTimeError);
}

TEST_F(TextConsoleTest, ControlCodesMoveTheCursorAndWriteNothing) {
  struct Case {
    const char* name;
    int startRow, startColumn;
    std::string codes;
    int row, column;
  };
  const Case kCases[] = {
      {"home", 12, 40, "\x0b", 1, 1},
      {"right", 12, 40, "\x1c\x1c", 12, 42},
      {"left", 12, 40, "\x1d", 12, 39},
      {"up", 12, 40, "\x1e\x1e\x1e", 9, 40},
      {"down", 12, 40, "\x1f", 13, 40},
      // The report's cursor text: home, then down and right by counts.
      {"cursorTo(5, 5)", 20, 70, "\x0b\x1f\x1f\x1f\x1f\x1f\x1c\x1c\x1c\x1c\x1c", 6, 6},
      // They stop at the edges of the screen.
      {"left edge", 3, 1, "\x1d", 3, 1},
      {"right edge", 3, 80, "\x1c", 3, 80},
      {"top edge", 1, 5, "\x1e", 1, 5},
      {"bottom edge", 25, 5, "\x1f", 25, 5},
  };
  for (const Case& c : kCases) {
    console.clearScreen();
    // Taken from the cleared screen, so an equal dump afterwards shows that the codes left every
    // cell alone.
    std::string before = console.screen().dump();
    console.locate(c.startRow, c.startColumn);
    console.writeText(c.codes);
    EXPECT_EQ(console.cursorRow(), c.row) << c.name;
    EXPECT_EQ(console.cursorColumn(), c.column) << c.name;
    EXPECT_EQ(console.screen().dump(), before) << c.name;
  }
  console.locate(1, 1);
  // The literal is split because a hex escape takes every hex digit after it: "\x07b" would be one
  // character, 0x7b.
  console.writeText(
      "a\x07"
      "b");
  EXPECT_EQ(script.bells(), 1);
  EXPECT_EQ(cells(1, 1, 3), "ab ");
}

TEST_F(TextConsoleTest, OtherControlCodesShowAsGlyphs) {
  console.locate(2, 1);
  // Built from a list of characters because a plain literal would end at the zero byte.
  std::string codes = {'\x04', '\x00', '\x01', '\x0d', '\x0a', '\x1b', '\xb0', '\xfe', '\xc9'};
  console.writeText(codes);
  EXPECT_EQ(cells(2, 1, 9), codes);
  EXPECT_EQ(console.cursorColumn(), 10);
  const std::string glyphs = "\u2666 \u263a\u266a\u25d9\u2190\u2591\u25a0\u2554";
  // The size counts UTF-8 bytes, not columns. Code 0 shows as a blank, the second character
  // expected.
  EXPECT_EQ(console.screen().rowUtf8(2).substr(0, glyphs.size()), glyphs);
}

TEST_F(TextConsoleTest, WritingWrapsAfterColumn80) {
  console.locate(3, 75);
  console.writeText("0123456789");
  // Columns 75 to 80 hold six characters, so the other four start row 4 and leave the cursor in
  // column 5.
  EXPECT_EQ(cells(3, 75, 80), "012345");
  EXPECT_EQ(cells(4, 1, 5), "6789 ");
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 5);
}

TEST_F(TextConsoleTest, AFullRowAndALineEndTakeOneRow) {
  console.locate(3, 1);
  // Filling column 80 must not use up a row of its own, or the line end would leave the cursor on
  // row 5.
  console.writeLine(std::string(80, '='));
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 1);
  // The last cell of the screen is written without scrolling.
  console.locate(25, 80);
  console.writeText("z");
  EXPECT_EQ(cells(3, 1, 80), std::string(80, '='));
  EXPECT_EQ(console.screen().character(25, 80), 'z');
}

TEST_F(TextConsoleTest, WritingBelowRow25ScrollsInTheCurrentColours) {
  console.locate(1, 1);
  console.writeText("top");
  console.locate(2, 1);
  console.writeText("second");
  console.setColor(14, 4);
  console.locate(25, 1);
  console.writeLine("bottom");
  EXPECT_EQ(cells(1, 1, 6), "second");
  EXPECT_EQ(cells(24, 1, 6), "bottom");
  EXPECT_EQ(cells(25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(attr(25, 1), 0x4E);
  EXPECT_EQ(attr(25, 80), 0x4E);
  // This row came up from row 24 and keeps its old colours; only the new bottom row takes 14 on 4.
  EXPECT_EQ(attr(23, 1), 0x07);
  EXPECT_EQ(console.cursorRow(), 25);
  EXPECT_EQ(console.cursorColumn(), 1);

  // Wrapping off the last row scrolls too.
  console.locate(25, 79);
  console.writeText("xyz");
  // "x" and "y" fill columns 79 and 80; "z" forces the scroll that lifts them to row 24.
  EXPECT_EQ(cells(24, 79, 80), "xy");
  EXPECT_EQ(cells(25, 1, 2), "z ");
}

TEST_F(TextConsoleTest, NumbersAndPicturesAreWrittenAtTheCursor) {
  console.locate(1, 62);
  console.writeUsing("##,###", {1234});
  console.writeText(" WORDS");
  EXPECT_EQ(cells(1, 62, 73), " 1,234 WORDS");
  console.locate(2, 1);
  console.writeText("Page -");
  // The number brings a blank on each side, so the text has 6 + 4 + 1 = 11 characters.
  console.writeNumber(10);
  console.writeText("|");
  EXPECT_EQ(cells(2, 1, 11), "Page - 10 |");
}

}  // namespace
}  // namespace vocabolo::testing

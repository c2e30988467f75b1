// The one line editor: lineInput's line (the quiz's words and answers, the
// missing title screen's question), and what sets the callers' answers
// apart (the field editor's and the report's are tested with them).
#include "screen/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/console_texts.h"
#include "tests/support/console_fixture.h"
#include "tests/support/typed_characters.h"

namespace vocabolo::testing {
namespace {

using LineEditorTest = ConsoleTest;

TEST_F(LineEditorTest, LineInputEchoesEditsAndEndsOnEnter) {
  struct Case {
    const char* name;
    std::string keys;
    std::string result;
    std::string shown;  // columns 1-10 of row 9 afterwards
  };
  const Case kCases[] = {
      {"plain", "casa\r", "casa", "? casa    "},
      {"backspace",
       "casx\x08"
       "a\r",
       "casa", "? casa    "},
      {"backspace past the start",
       "a\x08\x08\x08"
       "b\r",
       "b", "? b       "},
      {"escape clears",
       "gatto\x1b"
       "cane\r",
       "cane", "? cane    "},
      {"others ignored", std::string("a\x01\x7f\tb\r"), "ab", "? ab      "},
      {"high codes kept", "citt\x85\r", "citt\x85", "? citt\x85   "},
      {"empty", "\r", "", "?         "},
  };
  for (const Case& c : kCases) {
    console.clearScreen();
    console.setColor(14, 0);
    console.locate(9, 1);
    script.type(c.keys);
    EXPECT_EQ(lineInput(console, "? "), c.result) << c.name;
    EXPECT_EQ(cells(9, 1, 10), c.shown) << c.name;
    EXPECT_EQ(console.cursorRow(), 10) << c.name;
    EXPECT_EQ(console.cursorColumn(), 1) << c.name;
    EXPECT_FALSE(console.cursorVisible()) << c.name;
    console.setColor(7, 0);
  }
}

// The quiz's words and answers take what a text field takes.
TEST_F(LineEditorTest, LineInputTakesTheLettersOfCodePage437) {
  for (const TypedCharacter& c : kTypedCharacters) {
    console.locate(9, 1);
    script.typeUtf8(std::string("x") + c.utf8 + "y\r");
    EXPECT_EQ(lineInput(console), "x" + c.stored + "y") << c.name;
    EXPECT_EQ(cells(9, 1, static_cast<int>(c.stored.size()) + 2), "x" + c.stored + "y") << c.name;
  }
}

TEST_F(LineEditorTest, LineInputShowsTheCursorAndTypesInTheCurrentColours) {
  console.setColor(14, 0);
  console.locate(9, 52);
  script.type("ab").key(extendedKey(scan::kLeft));
  EXPECT_THROW(lineInput(console), ScriptEnded);
  EXPECT_TRUE(console.cursorVisible());
  EXPECT_EQ(cells(9, 52, 54), "ab ");
  EXPECT_EQ(attr(9, 53), 0x0E);
  EXPECT_EQ(console.cursorColumn(), 54);
}

TEST_F(LineEditorTest, LineInputBackspaceFollowsTheTextAcrossAScroll) {
  console.locate(25, 78);
  script.type("abcd\x08\x08\x08xy\r");
  EXPECT_EQ(lineInput(console), "axy");
  // "cd" went onto a new row 25 and the screen scrolled; the erasing found them there.
  EXPECT_EQ(cells(24, 78, 80), "axy");
  EXPECT_EQ(cells(25, 1, 3), "   ");
}

// What each option changes, on one answer typed at row 5, column 10.
TEST_F(LineEditorTest, OptionsSetTheCallersApart) {
  int helpShown = 0;
  int technicalShown = 0;
  auto marked = [&](int width, BackspaceAtStart atStart, char restore = ' ') {
    LineOptions options;
    options.width = width;
    options.help = [&] { ++helpShown; };
    options.technicalInfo = [&] { ++technicalShown; };
    options.backspaceAtStart = atStart;
    options.restore = restore;
    options.echo = Echo::MarkedCell;
    return options;
  };
  LineOptions line;  // lineInput's: any length, Escape clears, Backspace first ignored
  LineOptions ascii = marked(20, BackspaceAtStart::Ends);
  ascii.typing = Typing::Ascii;
  const std::string mark = kCursorMark;
  struct Case {
    const char* name;
    LineOptions options;
    std::string keys;  // "E" stands for the stand-in "E'", one key
    std::string result;
    std::string cells;  // from column 10 afterwards
    int tones, helps, technicals;
  };
  const Case kCases[] = {
      {"Backspace first ends, the mark left", marked(20, BackspaceAtStart::Ends), "\b", "\b",
       mark + " ", 0, 0, 0},
      {"Backspace first ends, the restore written",
       marked(20, BackspaceAtStart::RestoresAndEnds, '#'), "\b", "\b", "# ", 0, 0, 0},
      {"Backspace first ignored", line, "\ba\r", "a", "a ", 0, 0, 0},
      {"Backspace steps back over the restore", marked(20, BackspaceAtStart::Ends, '#'),
       "ab\b\bc\r", "c", "c #", 0, 0, 0},
      {"Escape opens help and keeps the text", marked(20, BackspaceAtStart::Ends), "ab\033c\r",
       "abc", "abc ", 0, 1, 0},
      {"Escape without help clears the line", line, "ab\033c\r", "c", "c  ", 0, 0, 0},
      {"Ctrl+T opens the technical page", marked(20, BackspaceAtStart::Ends), "a\024b\r", "ab",
       "ab ", 0, 0, 1},
      {"Ctrl+T without a page is ignored", line, "a\024b\r", "ab", "ab ", 0, 0, 0},
      {"a full answer refuses with the tone", marked(2, BackspaceAtStart::Ends), "abc\r", "ab",
       "ab ", 1, 0, 0},
      {"a line has no width", line, "abc\r", "abc", "abc", 0, 0, 0},
      {"the stand-in whole", marked(4, BackspaceAtStart::Ends), "abE\r", "abE'", "abE' ", 0, 0, 0},
      {"the stand-in or nothing", marked(3, BackspaceAtStart::Ends), "abE\r", "ab", "ab ", 1, 0, 0},
      {"the stand-in in a line", line, "E vero\r", "E' vero", "E' vero", 0, 0, 0},
      {"ASCII only: neither é nor the stand-in", ascii, "a\202Eb\r", "ab", "ab ", 0, 0, 0},
  };
  for (const Case& c : kCases) {
    console.clearScreen();
    script.clearRecords();
    helpShown = technicalShown = 0;
    script.wait(0.1);  // a marked cell draws its mark before the first key
    for (const char key : c.keys) script.key(key == 'E' ? "E'" : std::string(1, key));
    console.locate(5, 10);
    EXPECT_EQ(LineEditor(console, c.options).read(), c.result) << c.name;
    EXPECT_EQ(cells(5, 10, 9 + static_cast<int>(c.cells.size())), c.cells) << c.name;
    EXPECT_EQ(static_cast<int>(script.tones().size()), c.tones) << c.name;
    EXPECT_EQ(helpShown, c.helps) << c.name;
    EXPECT_EQ(technicalShown, c.technicals) << c.name;
  }
}

// A marked cell hides the cursor and marks the insertion cell while it
// waits; a line shows the cursor and draws no mark.
TEST_F(LineEditorTest, TheEchoMarksTheCellOrShowsTheCursor) {
  LineOptions markedCell;
  markedCell.echo = Echo::MarkedCell;
  for (const LineOptions& options : {markedCell, LineOptions{}}) {
    const bool marked = options.echo == Echo::MarkedCell;
    console.clearScreen();
    console.locate(5, 10, marked ? 1 : 0);
    script.type("ab").wait(1.0);
    EXPECT_THROW(LineEditor(console, options).read(), ScriptEnded);
    EXPECT_EQ(cells(5, 10, 12), marked ? "ab" + kCursorMark : "ab ");
    EXPECT_EQ(console.cursorVisible(), !marked);
    EXPECT_EQ(console.cursorColumn(), 12);
  }
}

// While it waits, a marked cell wakes only for the steps that change the
// screen: after a key, when the cursor goes back on the cell and when the
// mark is written; then it sleeps until the next key, however long that
// takes, and the mark keeps its rhythm (every fifth step of 20 ms).
TEST_F(LineEditorTest, AMarkedCellSleepsOnceTheMarkStands) {
  // The back end's waits: the timeout of each, -1 for none.
  struct CountingScript : ScriptConsole {
    std::string pollKey(int timeoutMs) override {
      if (timeoutMs != 0) waits.push_back(timeoutMs);
      return ScriptConsole::pollKey(timeoutMs);
    }
    std::vector<int> waits;
  };
  CountingScript counting;
  TextConsole marked(counting, files, counting);
  LineOptions options;
  options.echo = Echo::MarkedCell;
  marked.locate(5, 10);
  // The mark at once (the first step), then an hour until "a"; the mark
  // again at the end of the cycle under way.
  counting.wait(3600.05).type("a").wait(1.0).type("\r");
  EXPECT_EQ(LineEditor(marked, options).read(), "a");
  // The key comes on the step after the wait's end, the 180,003rd: the
  // counter then stands at the third step of a cycle, three from the next.
  const std::vector<int> expected = {20, ConsoleBackend::kNoTimeout, 60,
                                     ConsoleBackend::kNoTimeout};
  EXPECT_EQ(counting.waits, expected);
  EXPECT_EQ(marked.screen().rowText(5).substr(9, 2), "a ");
}

}  // namespace
}  // namespace vocabolo::testing

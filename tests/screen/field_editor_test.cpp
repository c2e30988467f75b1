/*
 * Feeds scripted keys to a field editor and checks the text it leaves, the cells of row 5 and the
 * tones it sounds. A test queues its keys first, because the editor reads them while it runs, then
 * sets the width in the shared EditorState and puts the cursor where the field is to begin. The
 * text comes back in fieldText of that same state, which is also where reviseField finds the value
 * to revise. If the keys run out before the field ends, ScriptEnded leaves the editor with the
 * screen as it stood while waiting.
 */
#include "screen/field_editor.h"

#include <gtest/gtest.h>

#include "screen/console_texts.h"
#include "tests/support/console_fixture.h"
#include "tests/support/typed_characters.h"

namespace vocabolo {
namespace {

constexpr int kRow = 5;
constexpr int kColumn = 10;
const std::string kPlaceholderText(1, static_cast<char>(kPlaceholder));

class FieldEditorTest : public testing::ConsoleTest {
 protected:
  FieldEditorTest() : help_(console, files, trap_), fieldEditor_(console, editor_, help_) {}

  // Types `keys` into a field of `width` at row 5, column 10 (or `column`);
  // "@" stands for the Up arrow, an extended key.
  std::string enter(int width, const std::string& keys, int column = kColumn) {
    for (char key : keys) {
      if (key == '@') {
        script.key(extendedKey(scan::kUp));
      } else {
        // One key per byte, so \xe9 arrives by itself and is not read as part of a UTF-8 letter.
        script.key(std::string(1, key));
      }
    }
    editor_.fieldWidth = width;
    console.locate(kRow, column);
    // fieldText still holds the result of the call before; the tables rely on enterField starting
    // from an empty text whatever stands there.
    fieldEditor_.enterField();
    return editor_.fieldText;
  }

  // Unlike enter, this puts `value` into fieldText before the call, as the value to be kept or
  // replaced. It does not draw the value itself.
  std::string revise(int width, const std::string& value, const std::string& keys) {
    script.type(keys);
    editor_.fieldWidth = width;
    editor_.fieldText = value;
    console.locate(kRow, kColumn);
    fieldEditor_.reviseField();
    return editor_.fieldText;
  }

  // Screen columns count from 1 and the row's string from 0, hence the subtraction.
  std::string cell(int column) const {
    return console.screen().rowText(kRow).substr(static_cast<std::size_t>(column - 1), 1);
  }

  // Members are built in this order: help_ needs trap_, and fieldEditor_ needs editor_ and help_,
  // so the editor stays last.
  Trap trap_;
  EditorState editor_;
  HelpWindows help_;
  FieldEditor fieldEditor_;
};

struct EnterCase {
  const char* name;
  int width;
  std::string keys;
  std::string result;
  int refusalTones;
};

TEST_F(FieldEditorTest, EnterFieldResults) {
  const EnterCase kCases[] = {
      {"enter on empty", 20, "\r", "", 0},
      {"typed text kept as typed", 20, " Ab c \r", " Ab c ", 0},
      {"backspace on empty", 20, "\x08", "\x08", 0},
      {"backspace edits", 20, "cat\x08\x08og\r", "cog", 0},
      {"tilde accepted", 20, "~\r", "~", 0},
      {"codes 127 and above, arrows, control codes ignored", 20, "a\x7f\xe9\x01\t@b\r", "ab", 0},
      {"width one: the second key is refused", 1, "ab\r", "a", 1},
      {"full field of twenty", 20, std::string(21, 'x') + "\r", std::string(20, 'x'), 1},
  };
  // The lone Backspace needs no Enter, as it ends the empty field itself. With 21 x's in a field
  // of 20, the last is refused with one tone and Enter still ends the field.
  for (const EnterCase& c : kCases) {
    script.clearRecords();
    EXPECT_EQ(enter(c.width, c.keys), c.result) << c.name;
    int tones = 0;
    // The comparison adds 1 for a tone of 1500, the one a refused key sounds, and 0 for another.
    for (const ScriptConsole::Tone& tone : script.tones()) tones += tone.frequency == 1500;
    EXPECT_EQ(tones, c.refusalTones) << c.name;
  }
}

TEST_F(FieldEditorTest, ShowsPlaceholderBarAndLeavesCursorAfterTheBlankOnEnter) {
  script.type("ab").wait(1.0);
  editor_.fieldWidth = 5;
  console.locate(kRow, kColumn);
  // No Enter was queued, so the wait ends in ScriptEnded and the field is seen still open: two
  // letters, the mark and two placeholders make up the width of 5.
  try {
    fieldEditor_.enterField();
  } catch (const ScriptEnded&) {
  }
  // While waiting the mark stands on the insertion cell, after "ab".
  EXPECT_EQ(console.screen().rowText(kRow).substr(kColumn - 1, 5),
            "ab" + kCursorMark + kPlaceholderText + kPlaceholderText);
  EXPECT_FALSE(console.cursorVisible());

  // x and y take columns 10 and 11, the blank from Enter takes 12, and the cursor rests in 13.
  EXPECT_EQ(enter(5, "xy\r"), "xy");
  EXPECT_EQ(cell(kColumn + 2), " ");  // the blank written on Enter
  EXPECT_EQ(console.cursorColumn(), kColumn + 3);
}

// The room is the smaller of the width and the cells left on the row. From column 78 a field of 5
// has three cells, so d and e are each refused with a tone.
TEST_F(FieldEditorTest, AFieldAtTheRightEdgeKeepsWhatFitsOnItsRow) {
  struct Case {
    const char* name;
    int width;
    int column;
    std::string keys;
    std::string result;
    std::string cells;  // from `column` to 80 afterwards
    int refusalTones;
  };
  const Case kCases[] = {
      {"width one in column 80", 1, 80, "ab\r", "a", "a", 1},
      {"a wider field takes the cells up to column 80", 5, 78, "abcde\r", "abc", "abc", 2},
      {"backspace from past the edge", 5, 78, "abc\x08\x08x\r", "ax", "ax ", 0},
  };
  for (const Case& c : kCases) {
    script.clearRecords();
    // Clears what the last case left, so that the row below can be checked for text that wrapped.
    console.clearScreen();
    EXPECT_EQ(enter(c.width, c.keys, c.column), c.result) << c.name;
    EXPECT_EQ(console.screen().rowText(kRow).substr(static_cast<std::size_t>(c.column - 1)),
              c.cells)
        << c.name;
    EXPECT_EQ(console.screen().rowText(kRow + 1), std::string(80, ' ')) << c.name;
    EXPECT_EQ(console.cursorRow(), kRow) << c.name;
    EXPECT_LE(console.cursorColumn(), kScreenColumns) << c.name;
    EXPECT_EQ(static_cast<int>(script.tones().size()), c.refusalTones) << c.name;
  }
}

TEST_F(FieldEditorTest, BackspaceAtTheStartWritesTheRestoreCharacter) {
  EXPECT_EQ(enter(20, "\x08"), "\x08");
  EXPECT_EQ(cell(kColumn), kPlaceholderText);
  // With a width of one the restored cell is a blank, not the placeholder. A Backspace that has a
  // letter to take does not end the field, so the case after this one still needs its Enter and
  // gives an empty text.
  EXPECT_EQ(enter(1, "\x08"), "\x08");
  EXPECT_EQ(cell(kColumn), " ");
  // Width one: the character fills the field; Backspace then blanks the cell after it.
  EXPECT_EQ(enter(1, "a\x08\r"), "");
  EXPECT_EQ(cell(kColumn + 1), " ");
}

TEST_F(FieldEditorTest, ReviseField) {
  // Padded to the full width of 20, to show that Enter as the first key hands back the 16 blanks
  // as well.
  const std::string value = "casa" + std::string(16, ' ');
  EXPECT_EQ(revise(20, value, "\r"), value) << "Enter keeps the value, trailing blanks too";
  EXPECT_EQ(cell(kColumn), " ");
  EXPECT_EQ(revise(20, value, "xy\r"), "xy") << "a letter starts a new value";
  // Backspace as the first key ends the field as it does on an empty one; it does not take a
  // character off the old value.
  EXPECT_EQ(revise(20, value, "\x08"), "\x08");
  EXPECT_EQ(revise(20, std::string(20, ' '), "\r"), "") << "all blanks reads as an empty field";
  // Starts one cell into the field: index 10 is column 11, so the 19 placeholders run to column
  // 29.
  EXPECT_EQ(console.screen().rowText(kRow).substr(kColumn, 19), std::string(19, '\xfe'));
}

TEST_F(FieldEditorTest, EscapeAndCtrlTOpenWindowsAndKeepTheField) {
  const Screen before = console.screen();
  editor_.helpContext = 100;
  // Escape opens a window that x closes, Ctrl+T opens one that y closes, and c goes on after "ab"
  // as if nothing had come between.
  EXPECT_EQ(enter(20, "ab\x1bx\x14yc\r"), "abc") << "the key that closes a window is dropped";
  EXPECT_EQ(editor_.helpContext, 100);
  EXPECT_FALSE(files.exists(kScreenSaveFile));
  // Only the field row changed: each window put the screen back.
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row != kRow) {
      EXPECT_EQ(console.screen().rowText(row), before.rowText(row)) << row;
    }
  }
}

// A text takes the letters and signs of code page 437, one cell each; a
// one-letter answer or a number does not. Ignored characters sound nothing.
TEST_F(FieldEditorTest, TextFieldsTakeTheLettersOfCodePage437) {
  for (const testing::TypedCharacter& c : testing::kTypedCharacters) {
    for (const Typing typing : {Typing::Text, Typing::Ascii}) {
      script.clearRecords();
      // The x and y around the character show where it ends: one dropped, doubled or echoed in too
      // many cells would move the y.
      script.typeUtf8(std::string("x") + c.utf8 + "y\r");
      editor_.fieldWidth = 20;
      console.locate(kRow, kColumn);
      fieldEditor_.enterField(typing);
      // The cast matters where char is signed: a code such as \x85 would be negative there and
      // pass as below 128.
      const bool ascii = c.stored.size() == 1 && static_cast<unsigned char>(c.stored[0]) < 128;
      // The condition is (Text or ascii): a text takes the character in either case, an ASCII
      // answer only when it is one byte below 128.
      const std::string taken = typing == Typing::Text || ascii ? c.stored : "";
      EXPECT_EQ(editor_.fieldText, "x" + taken + "y") << c.name;
      EXPECT_EQ(console.screen().rowText(kRow).substr(kColumn - 1, taken.size() + 2),
                "x" + taken + "y")
          << c.name;
      EXPECT_TRUE(script.tones().empty()) << c.name;
    }
  }
}

TEST_F(FieldEditorTest, AnAccentedLetterFillsOneCellOfTheWidth) {
  // Two bytes each in UTF-8 but one in code page 437, so three letters fit a width of 3; counted
  // in UTF-8 bytes only one would.
  script.typeUtf8("\u00E0\u00E8\u00EC\u00F2\r");
  editor_.fieldWidth = 3;
  console.locate(kRow, kColumn);
  fieldEditor_.enterField(Typing::Text);
  EXPECT_EQ(editor_.fieldText, "\x85\x8A\x8D");
  ASSERT_EQ(script.tones().size(), 1u) << "the fourth letter overfills the field";
  EXPECT_EQ(script.tones()[0].frequency, 1500);

  // Revised, an accented first key starts a new value; Backspace takes it back whole.
  script.typeUtf8("\u00E9\u00E8\x08\r");
  // The width is still 3. é replaces "casa", è follows it, and Backspace removes è, which leaves
  // the single byte \x82.
  editor_.fieldText = "casa";
  console.locate(kRow, kColumn);
  fieldEditor_.reviseField(Typing::Text);
  EXPECT_EQ(editor_.fieldText, "\x82");
}

// A capital that code page 437 lacks comes from the terminal as its
// stand-in, one key of two characters ("E'" for È): a text takes both
// characters or, with one cell left, neither, sounding the full field's
// tone; a one-letter answer or a number takes none.
TEST_F(FieldEditorTest, TheStandInOfACapitalFillsTwoCellsOrNone) {
  struct Case {
    const char* name;
    Typing typing;
    int width;
    std::string before;  // typed before the stand-in
    std::string taken;
    std::size_t tones;
  };
  const Case kCases[] = {
      {"a text", Typing::Text, 20, "", "E' vero", 0},
      {"two cells left", Typing::Text, 4, "ab", "abE'", 0},
      {"one cell left", Typing::Text, 3, "ab", "ab", 1},
      {"a full field", Typing::Text, 2, "ab", "ab", 1},
      {"a one-letter answer", Typing::Ascii, 1, "", "", 0},
  };
  for (const Case& c : kCases) {
    script.clearRecords();
    // Sent with key, not type, so that both characters arrive as one key; as two keys, the E would
    // fit where one cell is left.
    script.type(c.before).key("E'");
    if (c.typing == Typing::Text && c.width == 20) script.type(" vero");
    script.type("\r");
    editor_.fieldWidth = c.width;
    console.locate(kRow, kColumn);
    fieldEditor_.enterField(c.typing);
    EXPECT_EQ(editor_.fieldText, c.taken) << c.name;
    EXPECT_EQ(console.screen().rowText(kRow).substr(kColumn - 1, c.taken.size()), c.taken)
        << c.name;
    EXPECT_EQ(script.tones().size(), c.tones) << c.name;
  }
  // At the right edge, where one cell of the row is left.
  script.clearRecords();
  script.key("E'").type("\r");
  // The width would allow it, but column 80 is the only cell left, so the row's edge refuses the
  // pair with the same single tone.
  editor_.fieldWidth = 20;
  console.locate(kRow, 80);
  fieldEditor_.enterField(Typing::Text);
  EXPECT_EQ(editor_.fieldText, "");
  EXPECT_EQ(script.tones().size(), 1u);
}

struct NumericCase {
  std::string text;
  bool ok;
};

// A minus counts only in front, and a second point is refused, while blanks around the number, a
// fraction and an empty text pass.
TEST_F(FieldEditorTest, CheckNumericText) {
  const NumericCase kCases[] = {
      {"", true},     {"-12.5", true},  {"1/2", true}, {" 7 ", true},  {"12-", false},
      {"--1", false}, {"1.2.3", false}, {"+5", false}, {"1e3", false},
  };
  for (const NumericCase& c : kCases) {
    script.clearRecords();
    editor_.fieldText = c.text;
    // Reads no keys: it judges fieldText as it stands and answers in numericOk, with one tone when
    // the text is refused.
    fieldEditor_.checkNumericText();
    EXPECT_EQ(editor_.numericOk, c.ok) << '"' << c.text << '"';
    EXPECT_EQ(script.tones().size(), c.ok ? 0u : 1u) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace vocabolo

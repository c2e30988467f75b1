// The keyboard side of TextConsole on the script back end: inkey and its
// function-key texts, waitKey, and the line input with its editing keys.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/text_console.h"
#include "tests/support/console_fixture.h"
#include "tests/support/typed_characters.h"

namespace vocabolo::testing {
namespace {

using KeyboardTest = ConsoleTest;

TEST_F(KeyboardTest, InkeyReturnsAtOnceWithTheKeyOrNothing) {
  EXPECT_EQ(console.inkey(), "");
  script.type("a").key(extendedKey(scan::kUp));
  EXPECT_EQ(console.inkey(), "a");
  EXPECT_EQ(console.inkey(), std::string("\0H", 2));
  EXPECT_EQ(console.inkey(), "");
}

// Paced, an inkey soon after one that found nothing finds nothing without
// asking the back end (whose clock then stands still); a key is seen once
// the pace has passed, and keys typed ahead are all taken at once. A wait
// asks at once.
TEST_F(KeyboardTest, PacedKeyChecksAskOnceInAWhileAndMissNoKey) {
  console.setKeyCheckPacing(std::chrono::milliseconds(40));
  const auto asked = [&](auto&& check) {
    const double before = script.secondsSinceMidnight();
    check();
    return script.secondsSinceMidnight() != before;
  };
  EXPECT_TRUE(asked([&] { EXPECT_EQ(console.inkey(), ""); }));
  script.type("ab");
  for (int i = 0; i < 100; ++i) {
    ASSERT_FALSE(asked([&] { EXPECT_EQ(console.inkey(), ""); })) << i;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(console.inkey(), "a");
  EXPECT_EQ(console.inkey(), "b");
  EXPECT_TRUE(asked([&] { EXPECT_EQ(console.inkey(), ""); }));
  script.type("c");
  EXPECT_EQ(console.inkey(), "");
  EXPECT_EQ(console.waitKey(), "c");
  EXPECT_TRUE(asked([&] { EXPECT_EQ(console.inkey(), ""); }));
}

TEST_F(KeyboardTest, AFunctionKeyWithATextReturnsTheText) {
  console.setKeyText(1, "\x1b");
  console.setKeyText(12, "LIST");
  script.key(extendedKey(scan::kF1))
      .key(extendedKey(scan::kF1 + 1))
      .key(extendedKey(scan::kF12))
      .key(extendedKey(scan::kF11));
  EXPECT_EQ(console.inkey(), "\x1b");
  EXPECT_EQ(console.inkey(), extendedKey(60));  // F2 has no text
  EXPECT_EQ(console.inkey(), "LIST");
  EXPECT_EQ(console.inkey(), extendedKey(133));
  // Giving the empty text takes the key's text away again.
  console.setKeyText(1, "");
  script.key(extendedKey(scan::kF1));
  EXPECT_EQ(console.waitKey(), extendedKey(59));
}

TEST_F(KeyboardTest, ThePollPresentsTheScreenOnlyWhenItChanged) {
  console.inkey();
  EXPECT_EQ(script.presents(), 1);
  console.inkey();
  EXPECT_EQ(script.presents(), 1);
  console.writeText("x");
  console.inkey();
  EXPECT_EQ(script.presents(), 2);
  console.locate(std::nullopt, std::nullopt, 1);
  console.inkey();
  EXPECT_EQ(script.presents(), 3);
}

TEST_F(KeyboardTest, WaitKeyWaitsForTheNextKey) {
  script.wait(3.0).type("q");
  double before = script.secondsSinceMidnight();
  EXPECT_EQ(console.waitKey(), "q");
  EXPECT_GE(script.secondsSinceMidnight() - before, 3.0 - 1e-6);  // summed poll times
  EXPECT_THROW(console.waitKey(), ScriptEnded);
}

TEST_F(KeyboardTest, LineInputEchoesEditsAndEndsOnEnter) {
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
    EXPECT_EQ(console.lineInput("? "), c.result) << c.name;
    EXPECT_EQ(cells(9, 1, 10), c.shown) << c.name;
    EXPECT_EQ(console.cursorRow(), 10) << c.name;
    EXPECT_EQ(console.cursorColumn(), 1) << c.name;
    EXPECT_FALSE(console.cursorVisible()) << c.name;
    console.setColor(7, 0);
  }
}

// The quiz's words and answers take what a text field takes.
TEST_F(KeyboardTest, LineInputTakesTheLettersOfCodePage437) {
  for (const TypedCharacter& c : kTypedCharacters) {
    console.locate(9, 1);
    script.typeUtf8(std::string("x") + c.utf8 + "y\r");
    EXPECT_EQ(console.lineInput(), "x" + c.stored + "y") << c.name;
    EXPECT_EQ(cells(9, 1, static_cast<int>(c.stored.size()) + 2), "x" + c.stored + "y") << c.name;
  }
}

TEST_F(KeyboardTest, LineInputShowsTheCursorAndTypesInTheCurrentColours) {
  console.setColor(14, 0);
  console.locate(9, 52);
  script.type("ab").key(extendedKey(scan::kLeft));
  EXPECT_THROW(console.lineInput(), ScriptEnded);
  EXPECT_TRUE(console.cursorVisible());
  EXPECT_EQ(cells(9, 52, 54), "ab ");
  EXPECT_EQ(attr(9, 53), 0x0E);
  EXPECT_EQ(console.cursorColumn(), 54);
}

TEST_F(KeyboardTest, ARefusalWhileKeysWaitRingsOnceForTheBurstAndTakesNoTime) {
  // Typed one at a time: each refusal is the tone of one tick.
  script.type("ab");
  console.waitKey();
  console.refusalTone();
  console.waitKey();
  console.refusalTone();
  ASSERT_EQ(script.tones().size(), 2u);
  EXPECT_EQ(script.tones()[1].frequency, 1500);
  EXPECT_EQ(script.tones()[1].ticks, 1);
  EXPECT_EQ(script.bells(), 0);

  // Pasted: the first refusal rings the bell, the rest of the burst is silent.
  script.clearRecords();
  script.paste("cdef");
  const double before = script.secondsSinceMidnight();
  for (int i = 0; i < 4; ++i) {
    console.waitKey();
    console.refusalTone();
  }
  EXPECT_TRUE(script.tones().empty());
  EXPECT_EQ(script.bells(), 1);
  EXPECT_LT(script.secondsSinceMidnight() - before, 0.01);

  // A poll that finds no key ends the burst: the next refusal is a tone again.
  EXPECT_EQ(console.inkey(), "");
  script.type("g");
  console.waitKey();
  console.refusalTone();
  EXPECT_EQ(script.tones().size(), 1u);
}

TEST_F(KeyboardTest, LineInputBackspaceFollowsTheTextAcrossAScroll) {
  console.locate(25, 78);
  script.type("abcd\x08\x08\x08xy\r");
  EXPECT_EQ(console.lineInput(), "axy");
  // "cd" went onto a new row 25 and the screen scrolled; the erasing found them there.
  EXPECT_EQ(cells(24, 78, 80), "axy");
  EXPECT_EQ(cells(25, 1, 3), "   ");
}

}  // namespace
}  // namespace vocabolo::testing

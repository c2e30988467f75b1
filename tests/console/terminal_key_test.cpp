// The terminal's keys as the program reads them: one table of what curses
// hands over (a character or a key code) and the key text that comes out.
#include <curses.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/terminal_console.h"

namespace vocabolo {
namespace {

struct Case {
  const char* name;
  bool isKeyCode;
  std::uint32_t value;
  std::string expected;
};

std::string scan(int code) {
  return std::string(1, '\0') + static_cast<char>(code);
}
std::string one(int code) {
  return std::string(1, static_cast<char>(code));
}
constexpr std::uint32_t keyCode(int code) {
  return static_cast<std::uint32_t>(code);
}

const Case kCases[] = {
    // Backspace, whatever the terminal sends
    {"ctrl-h", false, 8, "\x08"},
    {"delete-char", false, 127, "\x08"},
    {"KEY_BACKSPACE", true, keyCode(KEY_BACKSPACE), "\x08"},
    // Enter
    {"carriage-return", false, '\r', "\r"},
    {"line-feed", false, '\n', "\r"},
    {"KEY_ENTER", true, keyCode(KEY_ENTER), "\r"},
    // control keys the program acts on, and one it does not
    {"escape", false, 27, "\x1b"},
    {"ctrl-t", false, 20, "\x14"},
    {"ctrl-a", false, 1, "\x01"},
    {"tab", false, 9, "\t"},
    {"ctrl-space", false, 0, ""},
    // function keys: F1-F10 are 59-68, F11 and F12 133 and 134
    {"F1", true, keyCode(KEY_F(1)), scan(59)},
    {"F2", true, keyCode(KEY_F(2)), scan(60)},
    {"F3", true, keyCode(KEY_F(3)), scan(61)},
    {"F4", true, keyCode(KEY_F(4)), scan(62)},
    {"F5", true, keyCode(KEY_F(5)), scan(63)},
    {"F6", true, keyCode(KEY_F(6)), scan(64)},
    {"F7", true, keyCode(KEY_F(7)), scan(65)},
    {"F8", true, keyCode(KEY_F(8)), scan(66)},
    {"F9", true, keyCode(KEY_F(9)), scan(67)},
    {"F10", true, keyCode(KEY_F(10)), scan(68)},
    {"F11", true, keyCode(KEY_F(11)), scan(133)},
    {"F12", true, keyCode(KEY_F(12)), scan(134)},
    {"F13", true, keyCode(KEY_F(13)), ""},
    // the cursor block and the keypad's corners
    {"up", true, keyCode(KEY_UP), scan(72)},
    {"down", true, keyCode(KEY_DOWN), scan(80)},
    {"left", true, keyCode(KEY_LEFT), scan(75)},
    {"right", true, keyCode(KEY_RIGHT), scan(77)},
    {"home", true, keyCode(KEY_HOME), scan(71)},
    {"end", true, keyCode(KEY_END), scan(79)},
    {"insert", true, keyCode(KEY_IC), scan(82)},
    {"delete", true, keyCode(KEY_DC), scan(83)},
    {"page-up", true, keyCode(KEY_PPAGE), scan(73)},
    {"page-down", true, keyCode(KEY_NPAGE), scan(81)},
    {"keypad-home", true, keyCode(KEY_A1), scan(71)},
    {"keypad-page-down", true, keyCode(KEY_C3), scan(81)},
    // typed characters: ASCII as itself, the rest as its CP437 code
    {"space", false, ' ', " "},
    {"a", false, 'a', "a"},
    {"tilde", false, '~', "~"},
    {"e-acute", false, 0x00E9, one(130)},
    {"light-shade", false, 0x2591, one(176)},
    {"no-break-space", false, 0x00A0, one(255)},
    {"c1-control", false, 0x0085, ""},
    {"cjk", false, 0x4E2D, ""},
    {"emoji", false, 0x1F600, ""},
    // key codes the program has no use for
    {"KEY_RESIZE", true, keyCode(KEY_RESIZE), ""},
    {"KEY_MOUSE", true, keyCode(KEY_MOUSE), ""},
    {"unknown-code", true, 0777, ""},
};

TEST(TerminalKeyTest, DecodesEveryKeyOfTheTable) {
  for (const Case& c : kCases) {
    EXPECT_EQ(decodeTerminalKey(c.isKeyCode, c.value), c.expected) << c.name;
  }
}

// A key code and a character of the same number are different keys:
// KEY_F(1) is not the character U+0109, 'a' is not a key code.
TEST(TerminalKeyTest, KeyCodesAndCharactersDoNotMix) {
  EXPECT_EQ(decodeTerminalKey(false, keyCode(KEY_F(1))), "");  // U+0109 has no CP437 code
  EXPECT_EQ(decodeTerminalKey(true, 'a'), "");
}

}  // namespace
}  // namespace vocabolo

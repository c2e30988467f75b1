// The terminal's keys as the program reads them: one table of what curses
// hands over (a character or a key code) and the key text that comes out.
#include <curses.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/terminal_console.h"
#include "screen/typing.h"
#include "tests/support/typed_characters.h"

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

// The keys that reads of the terminal give, one wgetch value after another.
std::string keysOf(TerminalKeyDecoder& decoder, const std::vector<int>& reads) {
  std::string keys;
  for (int value : reads) keys += decoder.take(value);
  return keys;
}

std::vector<int> bytesOf(const std::string& text) {
  std::vector<int> reads;
  for (char byte : text) reads.push_back(static_cast<unsigned char>(byte));
  return reads;
}

// Typed characters reach a text as the table says, each byte of a character
// in a read of its own, as a slow link or a paste cut in two delivers them.
TEST(TerminalKeyTest, TypedCharactersByteByByteReachATextAsOneKey) {
  for (const testing::TypedCharacter& c : testing::kTypedCharacters) {
    TerminalKeyDecoder decoder;
    std::string taken;
    for (int value : bytesOf(std::string("x") + c.utf8 + "y")) {
      const std::string key = decoder.take(value);
      if (takesKey(key, Typing::Text)) taken += key;
    }
    EXPECT_EQ(taken, "x" + c.stored + "y") << c.name;
  }
}

TEST(TerminalKeyTest, BrokenUtf8GivesNoKeyAndSpoilsNothingAfterIt) {
  struct ReadsCase {
    const char* name;
    std::vector<int> reads;
    std::string expected;
  };
  const ReadsCase kReads[] = {
      {"a continuation byte alone", {0xA9, 'a'}, "a"},
      {"a character cut off by a letter", {0xC3, 'a', 0xA9}, "a"},
      {"a character cut off by Enter", {0xE2, 0x82, '\r'}, "\r"},
      {"a character cut off by a key code", {0xC3, KEY_LEFT, 0xA9, 'b'}, scan(75) + "b"},
      {"a character cut off by the next one", {0xC3, 0xC3, 0xA9}, one(130)},
      {"an overlong slash", {0xC0, 0xAF, 'c'}, "c"},
      {"a surrogate", {0xED, 0xA0, 0x80, 'd'}, "d"},
      {"past U+10FFFF", {0xF4, 0x90, 0x80, 0x80, 'e'}, "e"},
      {"no UTF-8 lead", {0xFF, 0xF8, 'f'}, "f"},
      {"an emoji, then a letter", {0xF0, 0x9F, 0x98, 0x80, 0xC3, 0xA8}, one(138)},
  };
  for (const ReadsCase& c : kReads) {
    TerminalKeyDecoder decoder;
    EXPECT_EQ(keysOf(decoder, c.reads), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace vocabolo

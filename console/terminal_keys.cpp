// What a key read from curses means to the program: the keys of a PC
// keyboard as its BIOS reported them, one character or code 0 plus a scan code.
#include <curses.h>

#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "console/terminal_console.h"
#include "console/text_console.h"

namespace vocabolo {

namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;

// Curses key codes of the extended keys and the scan codes the program knows
// them by. The keypad's corner keys are Home, PgUp, End and PgDn as on a PC.
struct ExtendedKey {
  int keyCode;
  int scanCode;
};

constexpr ExtendedKey kExtendedKeys[] = {
    {KEY_F(1), scan::kF1},     {KEY_F(2), scan::kF1 + 1},    {KEY_F(3), scan::kF1 + 2},
    {KEY_F(4), scan::kF1 + 3}, {KEY_F(5), scan::kF1 + 4},    {KEY_F(6), scan::kF1 + 5},
    {KEY_F(7), scan::kF1 + 6}, {KEY_F(8), scan::kF1 + 7},    {KEY_F(9), scan::kF1 + 8},
    {KEY_F(10), scan::kF10},   {KEY_F(11), scan::kF11},      {KEY_F(12), scan::kF12},
    {KEY_HOME, scan::kHome},   {KEY_UP, scan::kUp},          {KEY_PPAGE, scan::kPageUp},
    {KEY_LEFT, scan::kLeft},   {KEY_RIGHT, scan::kRight},    {KEY_END, scan::kEnd},
    {KEY_DOWN, scan::kDown},   {KEY_NPAGE, scan::kPageDown}, {KEY_IC, scan::kInsert},
    {KEY_DC, scan::kDelete},   {KEY_A1, scan::kHome},        {KEY_A3, scan::kPageUp},
    {KEY_C1, scan::kEnd},      {KEY_C3, scan::kPageDown},
};

std::string decodeKeyCode(std::uint32_t keyCode) {
  if (keyCode == KEY_BACKSPACE) return std::string(1, kBackspace);
  if (keyCode == KEY_ENTER) return std::string(1, kEnter);
  for (const ExtendedKey& key : kExtendedKeys) {
    if (static_cast<std::uint32_t>(key.keyCode) == keyCode) return extendedKey(key.scanCode);
  }
  return {};
}

std::string decodeCharacter(std::uint32_t character) {
  // Terminals send 8 or 127 for Backspace, and CR or LF for Enter.
  if (character == 8 || character == 127) return std::string(1, kBackspace);
  if (character == '\r' || character == '\n') return std::string(1, kEnter);
  // A lone code 0 (Ctrl+Space) would read as the start of an extended key.
  if (character == 0) return {};
  if (character < 32) return std::string(1, static_cast<char>(character));
  if (auto code = unicodeToCp437(static_cast<char32_t>(character))) {
    return std::string(1, static_cast<char>(*code));
  }
  return {};
}

}  // namespace

std::string decodeTerminalKey(bool isKeyCode, std::uint32_t value) {
  return isKeyCode ? decodeKeyCode(value) : decodeCharacter(value);
}

std::string TerminalKeyDecoder::take(int value) {
  if (value >= KEY_MIN) {
    utf8_.reset();
    return decodeKeyCode(static_cast<std::uint32_t>(value));
  }
  std::u32string characters;
  utf8_.take(static_cast<std::uint8_t>(value), characters);
  // A byte that cuts off an unfinished character gives a replacement before
  // its own character; the replacement is no key anyway.
  return characters.empty() ? std::string() : decodeCharacter(characters.back());
}

}  // namespace vocabolo

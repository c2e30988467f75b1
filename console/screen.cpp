/*
 * Keeps the screen as one flat array of character and attribute pairs, with a version number that
 * tells of changes. Writing a cell or byte that already holds the value leaves the version alone,
 * while fill and scrollUp raise it regardless. Text is read out row by row as CP437 and converted
 * to UTF-8 from there. Rows, columns and offsets must be within the screen, as they index the
 * array directly.
 */
#include "console/screen.h"

#include <algorithm>

#include "platform/cp437.h"

namespace vocabolo {

namespace {

// The colours of a fresh screen: light grey on black.
constexpr std::uint8_t kInitialAttribute = attributeOf(7, 0);
constexpr int kRowBytes = kScreenColumns * 2;

}  // namespace

Screen::Screen() {
  fill(' ', kInitialAttribute);
}

void Screen::put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  int offset = offsetOf(row, column);
  if (memory_[offset] == character && memory_[offset + 1] == attribute) return;
  memory_[offset] = character;
  memory_[offset + 1] = attribute;
  ++version_;
}

std::string Screen::rowText(int row) const {
  std::string text(kScreenColumns, ' ');
  for (int column = 1; column <= kScreenColumns; ++column) {
    text[column - 1] = static_cast<char>(character(row, column));
  }
  return text;
}

std::string Screen::rowUtf8(int row) const {
  return cp437ToUtf8(rowText(row));
}

std::string Screen::dump() const {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    out += rowUtf8(row);
    out += '\n';
  }
  return out;
}

void Screen::setByte(int offset, std::uint8_t value) {
  if (memory_[offset] == value) return;
  memory_[offset] = value;
  ++version_;
}

void Screen::fill(std::uint8_t character, std::uint8_t attribute) {
  for (int offset = 0; offset < kScreenBytes; offset += 2) {
    memory_[offset] = character;
    memory_[offset + 1] = attribute;
  }
  ++version_;
}

void Screen::scrollUp(std::uint8_t attribute) {
  // A forward copy is right for this overlap because the target starts before the source. It moves
  // 3840 bytes, and the last row, from offset 3840, is blanked below.
  std::copy(memory_.begin() + kRowBytes, memory_.end(), memory_.begin());
  for (int offset = kScreenBytes - kRowBytes; offset < kScreenBytes; offset += 2) {
    memory_[offset] = ' ';
    memory_[offset + 1] = attribute;
  }
  ++version_;
}

}  // namespace vocabolo

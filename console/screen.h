// The text screen's video memory: 25 rows of 80 cells, two bytes a cell (the
// CP437 character code, then the attribute: background * 16 + foreground,
// + 128 to blink), 160 bytes a row, row 1 first. Rows and columns count from 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vocabolo {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenBytes = kScreenRows * kScreenColumns * 2;  // 4000

inline constexpr std::uint8_t attributeOf(int foreground, int background) {
  // foreground 16-31 blinks: the attribute's top bit
  return static_cast<std::uint8_t>(((background & 7) << 4) | (foreground & 15) |
                                   ((foreground & 16) != 0 ? 0x80 : 0));
}

class Screen {
 public:
  Screen();

  std::uint8_t character(int row, int column) const { return memory_[offsetOf(row, column)]; }
  std::uint8_t attribute(int row, int column) const { return memory_[offsetOf(row, column) + 1]; }
  void put(int row, int column, std::uint8_t character, std::uint8_t attribute);

  // The whole row as CP437 bytes (80 of them).
  std::string rowText(int row) const;
  // The row as UTF-8, CP437 glyphs drawn as their Unicode characters.
  std::string rowUtf8(int row) const;
  // All 25 rows as UTF-8 lines, each ending in '\n': a readable picture for tests.
  std::string dump() const;

  // Raw video memory, for the screen-image file.
  const std::array<std::uint8_t, kScreenBytes>& memory() const { return memory_; }
  std::uint8_t byteAt(int offset) const { return memory_[offset]; }
  void setByte(int offset, std::uint8_t value);

  void fill(std::uint8_t character, std::uint8_t attribute);
  // Moves rows 2-25 up one row and blanks row 25 in `attribute`.
  void scrollUp(std::uint8_t attribute);

  // Grows with every change, so a back end can tell when to redraw.
  std::uint64_t version() const { return version_; }

  static int offsetOf(int row, int column) { return ((row - 1) * kScreenColumns + column - 1) * 2; }

 private:
  std::array<std::uint8_t, kScreenBytes> memory_{};
  std::uint64_t version_ = 0;
};

}  // namespace vocabolo

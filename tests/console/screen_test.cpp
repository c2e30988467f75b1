// The video memory and the code page it is drawn in.
#include "console/screen.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace vocabolo {
namespace {

TEST(ScreenTest, StartsBlankInGreyOnBlackAndCountsEveryChange) {
  Screen screen;
  EXPECT_EQ(screen.rowText(1), std::string(80, ' '));
  EXPECT_EQ(screen.attribute(25, 80), 0x07);
  // The tests ask for a greater version after a change, not for a certain step.
  std::uint64_t version = screen.version();
  screen.put(25, 80, 'Z', 0x1E);
  EXPECT_GT(screen.version(), version);
  // A cell is its character byte followed by its colour byte. Row 25, column 80 starts at 24 * 160
  // + 79 * 2 = 3998, so its colour is at 3999.
  EXPECT_EQ(screen.byteAt(3998), 'Z');
  EXPECT_EQ(screen.byteAt(3999), 0x1E);
  version = screen.version();
  // A write by raw offset must raise the version as put does, or someone who watches the version
  // would miss it.
  screen.setByte(0, 'A');
  EXPECT_GT(screen.version(), version);
  EXPECT_EQ(screen.character(1, 1), 'A');
}

TEST(ScreenTest, CellsLieTwoBytesEachRowByRow) {
  struct Case {
    int row, column, offset;
  };
  // The offset is (row - 1) * 160 + (column - 1) * 2, with rows and columns counted from 1: row
  // 10, column 1 gives 1440.
  const Case kCases[] = {{1, 1, 0}, {1, 80, 158}, {2, 1, 160}, {10, 1, 1440}, {25, 80, 3998}};
  for (const Case& c : kCases) EXPECT_EQ(Screen::offsetOf(c.row, c.column), c.offset);
}

TEST(ScreenTest, ScrollingMovesRowsUpAndBlanksTheLastInTheGivenColours) {
  Screen screen;
  screen.put(1, 1, '1', 0x07);
  screen.put(2, 1, '2', 0x1E);
  screen.put(25, 80, 'L', 0x4E);
  screen.scrollUp(0x4E);
  EXPECT_EQ(screen.character(1, 1), '2');
  EXPECT_EQ(screen.attribute(1, 1), 0x1E);
  EXPECT_EQ(screen.character(24, 80), 'L');
  EXPECT_EQ(screen.rowText(25), std::string(80, ' '));
  // The new last row takes the colours passed to scrollUp, not the grey on black of a fresh
  // screen.
  EXPECT_EQ(screen.attribute(25, 1), 0x4E);
}

TEST(ScreenTest, DumpDrawsEveryRowInUnicode) {
  Screen screen;
  screen.fill(' ', 0x1E);
  screen.put(1, 1, 201, 0x1E);
  screen.put(1, 2, 205, 0x1E);
  screen.put(2, 80, 176, 0x1E);
  // Code 0 is drawn as a blank, so the row keeps its 80 columns and no zero byte gets into the
  // text.
  screen.put(3, 1, 0, 0x1E);
  std::string dump = screen.dump();
  // Row 25 ends in a line feed too, which makes 25 and not 24.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
  // These two glyphs take three bytes each in UTF-8, so six bytes hold both corners of the check.
  EXPECT_EQ(dump.substr(0, 6), "\u2554\u2550");
  EXPECT_EQ(screen.rowUtf8(2), std::string(79, ' ') + "\u2591");
  EXPECT_EQ(screen.rowUtf8(3), std::string(80, ' '));
}

TEST(Cp437Test, GlyphsOfTheCodesTheProgramDraws) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  const Case kCases[] = {
      {0, U' '},        {4, U'\u2666'},   {65, U'A'},       {127, U'\u2302'}, {133, U'\u00E0'},
      {176, U'\u2591'}, {179, U'\u2502'}, {186, U'\u2551'}, {196, U'\u2500'}, {201, U'\u2554'},
      {205, U'\u2550'}, {217, U'\u2518'}, {220, U'\u2584'}, {221, U'\u258C'}, {222, U'\u2590'},
      {223, U'\u2580'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const Case& c : kCases) EXPECT_EQ(cp437ToUnicode(c.code), c.glyph) << int(c.code);
}

TEST(Cp437Test, EveryGlyphAbove127LeadsBackToItsCodeAndControlsDoNot) {
  // Starting at 32 matters: code 0 is drawn as a space as well, and the space has to lead back to
  // 32.
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;
    auto back = unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    // ASSERT leaves the test here, so an empty result is not dereferenced on the next line.
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_FALSE(unicodeToCp437(U'\u263A').has_value());  // the glyph of code 1
  EXPECT_FALSE(unicodeToCp437(U'\u20AC').has_value());  // not in the code page
  EXPECT_EQ(cp437ToUtf8("caf\x82"), "caf\u00E9");
}

}  // namespace
}  // namespace vocabolo

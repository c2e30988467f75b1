// The way between UTF-8 and code page 437: which codes may be typed, what
// a character becomes, and what a code is in UTF-8.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf8.h"

namespace vocabolo {
namespace {

TEST(Cp437Test, TypableCodesAreTheLettersAndSignsAroundTheBoxes) {
  struct Range {
    int first;
    int last;
    bool typable;
  };
  // The ranges meet without gap or overlap from 0 to 255, so each code is checked once; moving one
  // bound means moving its neighbour's.
  const Range kRanges[] = {
      {0, 31, false},    {32, 126, true},  {127, 127, false}, {128, 175, true},
      {176, 223, false}, {224, 253, true}, {254, 255, false},
  };
  for (const Range& r : kRanges) {
    // An int gets past 255 and ends the last range; a std::uint8_t would wrap to 0 and loop for
    // ever.
    for (int code = r.first; code <= r.last; ++code) {
      EXPECT_EQ(isTypableCp437(static_cast<std::uint8_t>(code)), r.typable) << code;
    }
  }
}

TEST(Cp437Test, ACharacterIsItsCodeItsStandInOrNothing) {
  struct Case {
    char32_t character;
    std::string_view text;
  };
  // NUL needs its length given: a plain "\0" would make an empty view, which here means a
  // character with no text.
  const Case kCases[] = {
      {U'a', "a"},       {U'\t', "\t"},       {U'\0', std::string_view("\0", 1)},
      {0x7F, "\x7F"},    {U'\u00E0', "\x85"}, {U'\u00BD', "\xAB"},
      {U'\u00C8', "E'"}, {U'\u00D9', "U'"},   {U'\u20AC', ""},
      {U'\u0142', ""},   {U'\u263A', ""},     {kReplacementCharacter, ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(cp437TextOf(c.character), c.text) << std::hex << unsigned(c.character);
  }
}

TEST(Cp437Test, EveryGlyphOfALetterOrSignLeadsBackToItsCodeAndNoControlCodeDoes) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const std::u32string characters = decodeUtf8(cp437CodeToUtf8(byte));
    ASSERT_EQ(characters, std::u32string(1, cp437ToUnicode(byte))) << code;
    // Code 0x85 gives U+00E0, which leads back to "\x85"; code 1 gives U+263A, whose text is
    // empty, so it must count as a control code.
    const bool backToItsCode = cp437TextOf(characters[0]) == std::string(1, char(byte));
    EXPECT_EQ(backToItsCode, !isCp437ControlCode(byte)) << code;
  }
  // Towards UTF-8 even code 1 keeps its glyph.
  EXPECT_EQ(cp437ToUtf8("citt\x85 \x01"), "citt\u00E0 \u263A");
}

}  // namespace
}  // namespace vocabolo

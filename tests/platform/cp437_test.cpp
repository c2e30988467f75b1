// The way between UTF-8 and code page 437: which codes may be typed, UTF-8
// decoded whole and in pieces, and a text converted with what the code page
// cannot hold set aside.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace vocabolo {
namespace {

TEST(Cp437Test, TypableCodesAreTheLettersAndSignsAroundTheBoxes) {
  struct Range {
    int first;
    int last;
    bool typable;
  };
  const Range kRanges[] = {
      {0, 31, false},    {32, 126, true},  {127, 127, false}, {128, 175, true},
      {176, 223, false}, {224, 253, true}, {254, 255, false},
  };
  for (const Range& r : kRanges) {
    for (int code = r.first; code <= r.last; ++code) {
      EXPECT_EQ(isTypableCp437(static_cast<std::uint8_t>(code)), r.typable) << code;
    }
  }
}

TEST(Cp437Test, DecodesUtf8AndReplacesWhatIsNotUtf8) {
  const char32_t bad = kReplacementCharacter;
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string characters;
  };
  const Case kCases[] = {
      {"ASCII and control codes", "a\r\x01\x7F", U"a\r\x01\x7F"},
      {"two, three and four bytes", "\xC3\xA0\xE2\x96\x91\xF0\x9F\x98\x80",
       U"\u00E0\u2591\U0001F600"},
      {"the largest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"a continuation byte alone", "\x80z", std::u32string{bad, U'z'}},
      {"cut off by a letter", "\xE2\x96z", std::u32string{bad, U'z'}},
      {"cut off by the end", "z\xC3", std::u32string{U'z', bad}},
      {"overlong", "\xC1\xBF\xE0\x80\xAF", std::u32string{bad, bad}},
      {"a surrogate", "\xED\xB0\x80", std::u32string{bad}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::u32string{bad}},
      {"no lead at all", "\xF8\xFF", std::u32string{bad, bad}},
  };
  for (const Case& c : kCases) EXPECT_EQ(decodeUtf8(c.bytes), c.characters) << c.name;
}

TEST(Cp437Test, TheDecoderPutsACharacterTogetherAcrossPieces) {
  Utf8Decoder decoder;
  std::u32string out;
  decoder.take(0xE2, out);
  decoder.take(0x82, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.midCharacter());
  decoder.take(0xAC, out);
  EXPECT_EQ(out, U"\u20AC");
  EXPECT_FALSE(decoder.midCharacter());

  decoder.take(0xC3, out);
  decoder.reset();  // a key code came between the bytes
  decoder.take(0xA8, out);
  EXPECT_EQ(out, std::u32string(U"\u20AC") + kReplacementCharacter);
}

TEST(Cp437Test, Utf8TextToCp437SetsAsideWhatTheCodePageDoesNotHold) {
  const Cp437Text converted = utf8ToCp437("citt\u00E0 \u20AC5\t\u0142\xFF\u00BD");
  EXPECT_EQ(converted.bytes, "citt\x85 5\t\xAB");
  EXPECT_EQ(converted.unheld, std::u32string(U"\u20AC\u0142") + kReplacementCharacter);
  // Every glyph of the code page comes back as its code.
  for (int code = 128; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(utf8ToCp437(cp437ToUtf8(one)).bytes, one) << code;
  }
}

}  // namespace
}  // namespace vocabolo

// UTF-8 decoded whole, character by character and in pieces, and what is not
// UTF-8 replaced by maximal subparts: one U+FFFD for the longest start of a
// well-formed sequence, one for each byte that starts none.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vocabolo {
namespace {

constexpr char32_t kBad = kReplacementCharacter;

struct Case {
  const char* name;
  std::string bytes;
  std::u32string characters;
};

// clang-format off
const Case kCases[] = {
    {"ASCII and control codes", "a\r\x01\x7F", U"a\r\x01\x7F"},
    {"two, three and four bytes", "\xC3\xA0\xE2\x96\x91\xF0\x9F\x98\x80", U"\u00E0\u2591\U0001F600"},
    {"the smallest of each length", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", U"\u0080\u0800\U00010000"},
    {"the largest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"either side of the surrogates", "\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},
    {"a continuation byte alone", "\x80z", {kBad, U'z'}},
    {"two continuation bytes", "\x80\xBF", {kBad, kBad}},
    {"C0 80, overlong, starts nothing", "\xC0\x80", {kBad, kBad}},
    {"C1 BF, overlong, starts nothing", "\xC1\xBF", {kBad, kBad}},
    {"overlong in three bytes", "\xE0\x80\xAF", {kBad, kBad, kBad}},
    {"overlong in three bytes, the largest", "\xE0\x9F\xBF", {kBad, kBad, kBad}},
    {"overlong in four bytes", "\xF0\x8F\xBF\xBF", {kBad, kBad, kBad, kBad}},
    {"a high surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
    {"a low surrogate", "\xED\xB0\x80", {kBad, kBad, kBad}},
    {"past U+10FFFF after F4", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
    {"past U+10FFFF from F5", "\xF5\x80\x80\x80", {kBad, kBad, kBad, kBad}},
    {"no lead at all", "\xF8\xFF", {kBad, kBad}},
    {"cut off by a letter", "\xE2\x96z", {kBad, U'z'}},
    {"cut off by a character", "\xE2\xC3\xA0", {kBad, U'\u00E0'}},
    {"cut off by a control code", "\xF0\x9F\x98\r", {kBad, U'\r'}},
    {"cut off by the end", "z\xC3", {U'z', kBad}},
    {"three bytes of four, cut off by the end", "\xF0\x9F\x98", {kBad}},
    {"a mix, as Unicode's own example", "a\xF1\x80\x80\xE1\x80\xC2" "b\x80" "c\x80\xBF" "d",
     {U'a', kBad, kBad, kBad, U'b', kBad, U'c', kBad, kBad, U'd'}},
};
// clang-format on

TEST(Utf8Test, WholeTextsAndCharacterByCharacterFollowOneRule) {
  for (const Case& c : kCases) {
    EXPECT_EQ(decodeUtf8(c.bytes), c.characters) << c.name;
    // One character at a time, as a word list is read: each valid one, or
    // one replacement for the bytes it says are not UTF-8.
    std::u32string read;
    bool allValid = true;
    for (std::size_t at = 0; at < c.bytes.size();) {
      const Utf8Character next = decodeUtf8At(c.bytes, at);
      ASSERT_GE(next.length, 1u) << c.name;
      if (!next.valid) {
        EXPECT_EQ(next.character, kBad) << c.name;
      }
      allValid = allValid && next.valid;
      read += next.character;
      at += next.length;
    }
    EXPECT_EQ(read, c.characters) << c.name;
    EXPECT_EQ(allValid, c.characters.find(kBad) == std::u32string::npos) << c.name;
  }
}

TEST(Utf8Test, TheDecoderPutsACharacterTogetherAcrossPieces) {
  Utf8Decoder decoder;
  std::u32string out;
  decoder.take(0xE2, out);
  EXPECT_TRUE(decoder.continues(0x82));
  decoder.take(0x82, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.midCharacter());
  decoder.take(0xAC, out);
  EXPECT_EQ(out, U"\u20AC");
  EXPECT_FALSE(decoder.midCharacter());

  decoder.take(0xC3, out);
  decoder.reset();  // a key code came between the bytes
  decoder.take(0xA8, out);
  EXPECT_EQ(out, std::u32string(U"\u20AC") + kBad);

  // After E0 only A0-BF continue; after F4 only 80-8F.
  decoder.take(0xE0, out);
  EXPECT_FALSE(decoder.continues(0x9F));
  EXPECT_TRUE(decoder.continues(0xA0));
  decoder.reset();
  decoder.take(0xF4, out);
  EXPECT_TRUE(decoder.continues(0x8F));
  EXPECT_FALSE(decoder.continues(0x90));
  decoder.finish(out);
  EXPECT_EQ(out, std::u32string(U"\u20AC") + kBad + kBad);
  EXPECT_FALSE(decoder.midCharacter());
}

TEST(Utf8Test, EncodesEachLength) {
  std::string out;
  for (char32_t c : U"a\u00E0\u2591\U0001F600\U0010FFFF") {
    if (c != 0) appendUtf8(out, c);
  }
  EXPECT_EQ(out, "a\xC3\xA0\xE2\x96\x91\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
}

}  // namespace
}  // namespace vocabolo

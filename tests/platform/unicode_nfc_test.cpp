// Accents written apart, put together: every accented letter of code page
// 437 and the capital Italian vowels with a grave accent from their letter
// and mark, letters with two marks in either order, and what must stay apart.
#include "platform/unicode_nfc.h"

#include <gtest/gtest.h>

#include <string>

namespace vocabolo {
namespace {

constexpr char32_t kGrave = 0x0300;
constexpr char32_t kAcute = 0x0301;
constexpr char32_t kCircumflex = 0x0302;
constexpr char32_t kTilde = 0x0303;
constexpr char32_t kDiaeresis = 0x0308;
constexpr char32_t kRing = 0x030A;
constexpr char32_t kCedilla = 0x0327;

struct Letter {
  char32_t base;
  char32_t mark;
  char32_t composed;
};

// The accented letters of code page 437 (Ç ü é â ä à å ç ê ë è ï î ì Ä Å É ô
// ö ò û ù ÿ Ö Ü á í ó ú ñ Ñ), then À È Ì Ò Ù.
constexpr Letter kLetters[] = {
    {'C', kCedilla, 0xC7},    {'u', kDiaeresis, 0xFC}, {'e', kAcute, 0xE9},
    {'a', kCircumflex, 0xE2}, {'a', kDiaeresis, 0xE4}, {'a', kGrave, 0xE0},
    {'a', kRing, 0xE5},       {'c', kCedilla, 0xE7},   {'e', kCircumflex, 0xEA},
    {'e', kDiaeresis, 0xEB},  {'e', kGrave, 0xE8},     {'i', kDiaeresis, 0xEF},
    {'i', kCircumflex, 0xEE}, {'i', kGrave, 0xEC},     {'A', kDiaeresis, 0xC4},
    {'A', kRing, 0xC5},       {'E', kAcute, 0xC9},     {'o', kCircumflex, 0xF4},
    {'o', kDiaeresis, 0xF6},  {'o', kGrave, 0xF2},     {'u', kCircumflex, 0xFB},
    {'u', kGrave, 0xF9},      {'y', kDiaeresis, 0xFF}, {'O', kDiaeresis, 0xD6},
    {'U', kDiaeresis, 0xDC},  {'a', kAcute, 0xE1},     {'i', kAcute, 0xED},
    {'o', kAcute, 0xF3},      {'u', kAcute, 0xFA},     {'n', kTilde, 0xF1},
    {'N', kTilde, 0xD1},      {'A', kGrave, 0xC0},     {'E', kGrave, 0xC8},
    {'I', kGrave, 0xCC},      {'O', kGrave, 0xD2},     {'U', kGrave, 0xD9},
};

TEST(UnicodeNfcTest, EveryAccentedLetterComesFromItsLetterAndMark) {
  for (const Letter& letter : kLetters) {
    const std::u32string apart = {U'x', letter.base, letter.mark, U'y'};
    EXPECT_EQ(composedNfc(apart), (std::u32string{U'x', letter.composed, U'y'}))
        << std::hex << static_cast<unsigned>(letter.composed);
    EXPECT_TRUE(isCombiningMark(letter.mark));
    EXPECT_FALSE(isCombiningMark(letter.base));
  }
}

TEST(UnicodeNfcTest, ComposesAsUnicodeNormalFormC) {
  struct Case {
    const char* name;
    std::u32string text;
    std::u32string expected;
  };
  const Case kCases[] = {
      {"an Italian word", U"citta\u0300", U"citt\u00E0"},
      {"two marks in two steps", U"a\u0308\u0304", U"\u01DF"},
      {"two marks, above first: put in order", U"a\u0302\u0323", U"\u1EAD"},
      {"a composed letter taken apart for a mark below", U"\u00E9\u0323", U"\u1EB9\u0301"},
      {"a second mark of the same class is blocked", U"a\u0301\u0301", U"\u00E1\u0301"},
      {"a mark with no letter before it", U"\u0301a", U"\u0301a"},
      {"a letter with no such form", U"q\u0300", U"q\u0300"},
      {"composed text stays", U"perch\u00E9 \u20AC", U"perch\u00E9 \u20AC"},
      {"nothing", U"", U""},
  };
  for (const Case& c : kCases) EXPECT_EQ(composedNfc(c.text), c.expected) << c.name;
}

TEST(UnicodeNfcTest, Utf8TextIsComposedAndWhatIsNotUtf8IsNot) {
  EXPECT_EQ(composedNfc(std::string_view("citta\xCC\x80")), "citt\u00E0");
  EXPECT_EQ(composedNfc(std::string_view("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(composedNfc(std::string_view("caff\xE8")), std::nullopt);
}

}  // namespace
}  // namespace vocabolo

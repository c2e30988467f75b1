// The way between UTF-8 and code page 437: which codes may be typed, and a
// text converted with what the code page cannot hold set aside.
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

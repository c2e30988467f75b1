#include "console/number_format.h"

#include <climits>

#include <gtest/gtest.h>

namespace vocabolo {
namespace {

TEST(NumberFormatTest, NumbersHaveASignPlaceAndATrailingBlank) {
  struct Case {
    long value;
    const char* text;
  };
  const Case kCases[] = {
      {42, " 42 "},
      {-7, "-7 "},
      {0, " 0 "},
      {32767, " 32767 "},
      {LONG_MIN, "-9223372036854775808 "},
  };
  for (const Case& c : kCases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(NumberFormatTest, PicturesRightAlignAndGroupByThree) {
  struct Case {
    const char* picture;
    long value;
    const char* text;
  };
  const Case kCases[] = {
      {"##,###", 1234, " 1,234"},
      {"##,###", 0, "     0"},
      {"##,###", 125, "   125"},
      {"##,###", 32767, "32,767"},
      {"##,###", 100000, "%100,000"},
      {"##,###", -12, "   -12"},
      {"#,###", 468, "  468"},
      {"#,###", 1000, "1,000"},
      {"#,###", 12345, "%12,345"},
      {"##", 9, " 9"},
      {"##", 10, "10"},
      {"##", 100, "%100"},
      {"##", -9, "-9"},
      {"##", -10, "%-10"},
      {"###", 1234, "%1234"},
      // Texts around a run stand as they are; a comma that ends the run is text.
      {"[##]", 5, "[ 5]"},
      {"##, WORDS", 3, " 3, WORDS"},
      {",##", 7, ", 7"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(formatUsing(c.picture, {c.value}), c.text) << c.picture << " " << c.value;
  }
}

TEST(NumberFormatTest, EachRunTakesTheNextNumber) {
  EXPECT_EQ(formatUsing("## of ##", {3, 12}), " 3 of 12");
  // More numbers than runs: the picture starts over.
  EXPECT_EQ(formatUsing("#|", {1, 2, 3}), "1|2|3|");
  // Fewer: the output stops at the first run without a number.
  EXPECT_EQ(formatUsing("A# B# C#", {1}), "A1 B");
  EXPECT_EQ(formatUsing("no runs", {1}), "no runs");
}

}  // namespace
}  // namespace vocabolo

// The number texts a numeric field takes: the filing's search lets blanks
// pass, the report's refuses them; the rest of the rule is the same.
#include "platform/number_text.h"

#include <gtest/gtest.h>

namespace vocabolo {
namespace {

TEST(NumberText, DigitsWithOneLeadingMinusAndOnePoint) {
  struct Case {
    const char* text;
    bool withBlanks;     // Blanks::Pass
    bool withoutBlanks;  // Blanks::Refused
  };
  const Case kCases[] = {
      {"12", true, true},      {"-3.5", true, true},   {".5", true, true},
      {"1/2", true, true},     {"", true, true},       {"0", true, true},
      {"-", true, true},       {"-12.5", true, true},  {"1 2", true, false},
      {" 7 ", true, false},    {"- 5", true, false},   {" -5", false, false},
      {"1.2.3", false, false}, {"3-", false, false},   {"--1", false, false},
      {"1e5", false, false},   {"+1", false, false},   {"12,5", false, false},
      {"\x80", false, false},  {"1\t2", false, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(isNumberText(c.text, Blanks::Pass), c.withBlanks) << '"' << c.text << '"';
    EXPECT_EQ(isNumberText(c.text, Blanks::Refused), c.withoutBlanks) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace vocabolo

// The quiz's rules on their own: right and wrong answers, the user word's
// match, blanked records and the random draw.
#include <gtest/gtest.h>

#include <string>

#include "console/script_console.h"
#include "platform/random_source.h"
#include "quiz/quiz_answers.h"
#include "store/zero_bytes.h"

namespace vocabolo {
namespace {

const std::string kCasa = "casa" + std::string(16, ' ');  // a stored 20-character field

// The answer is compared with the start of the padded field, case and blanks included. "casa " is
// right because its blank meets the first of the 16 padding blanks, while 21 characters run past
// the field's end.
TEST(CheckAnswer, IsTheFieldsBeginningExactlyAndNeverEmpty) {
  struct Case {
    std::string answer;
    bool right;
  };
  const Case kCases[] = {
      {"c", true},         {"ca", true},    {"cas", true},
      {"casa", true},      {"casa ", true}, {kCasa, true},
      {"Casa", false},     {"case", false}, {" casa", false},
      {"casa mia", false}, {"", false},     {kCasa + " ", false},  // 21 characters
      {"casax", false},    {"CASA", false},
  };
  for (const Case& c : kCases) {
    // Quotes around the answer keep leading and trailing blanks visible in a failure message.
    EXPECT_EQ(checkAnswer(c.answer, kCasa), c.right) << '"' << c.answer << '"';
  }
}

TEST(CheckAnswer, NothingIsRightForABlankedRecord) {
  // A typed blank is byte 32, so it does not match a zero byte.
  const std::string zeros(20, '\0');
  EXPECT_FALSE(checkAnswer("", zeros));
  EXPECT_FALSE(checkAnswer(" ", zeros));
}

// Unlike an answer, an empty word counts as a match here, so leaving the word out selects every
// field.
TEST(QuestionBeginsWith, TheEmptyWordBeginsEveryFieldAndALongWordNone) {
  struct Case {
    std::string word;
    bool matches;
  };
  const std::string field = "house" + std::string(15, ' ');
  const Case kCases[] = {
      {"", true},       {"h", true},     {"house", true},
      {"house ", true}, {field, true},   {field + " ", false},  // over 20 characters
      {"House", false}, {"ouse", false}, {"houses", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(questionBeginsWith(field, c.word), c.matches) << '"' << c.word << '"';
  }
}

// The quiz passes over a record that holds no entry.
TEST(AllZero, OnlyARecordOfZeroBytesThroughout) {
  std::string record(468, '\0');
  EXPECT_TRUE(allZero(record));
  record[467] = 'x';  // the last byte of the last phrase line
  EXPECT_FALSE(allZero(record));
  // Blanks are not zero bytes, so a record of blanks alone still counts as holding something.
  EXPECT_FALSE(allZero(std::string(468, ' ')));
}

TEST(DrawRandomPosition, GivesOneToCountFromTheValueDrawn) {
  struct Case {
    std::int64_t count;
    double r;
    std::int64_t position;
  };
  // The position is the whole part of count times r, plus one: 3 x 0.34 = 1.02 gives 2, and 10 x
  // 0.1 gives 2. The last row needs double precision, as 0.99999999 rounds to 1 in a float and
  // would give 32768.
  const Case kCases[] = {
      {1, 0.0, 1},         {1, 0.999999, 1}, {3, 0.0, 1},
      {3, 0.34, 2},        {3, 0.67, 3},     {10, 0.1, 2},
      {10, 0.9999999, 10}, {32767, 0.0, 1},  {32767, 0.99999999, 32767},
  };
  for (const Case& c : kCases) {
    ScriptConsole clock;
    FixedRandom random({c.r});
    EXPECT_EQ(drawRandomPosition(c.count, clock, random), c.position) << c.count << " x " << c.r;
  }
}

TEST(DrawRandomPosition, ReseedsFromTheTimeOfDayBeforeEveryDraw) {
  ScriptConsole clock({2026, 12, 20}, 4711.5);
  FixedRandom random({0.5, 0.0});
  // 4 x 0.5 = 2 gives position 3; the next value, 0.0, gives 1.
  EXPECT_EQ(drawRandomPosition(4, clock, random), 3);
  EXPECT_EQ(drawRandomPosition(4, clock, random), 1);
  // The clock reads the same at both draws, yet each one seeds again.
  EXPECT_EQ(random.seeds(), (std::vector<double>{4711.5, 4711.5}));
}

}  // namespace
}  // namespace vocabolo

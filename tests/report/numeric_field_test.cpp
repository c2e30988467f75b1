// A field search on a numeric field, with a report field table whose third
// field is numeric: the number check at the field, the notices, the
// comparison question and the entries each comparison prints.
#include <gtest/gtest.h>

#include <array>

#include "tests/report/report_harness.h"

namespace vocabolo::testing {
namespace {

// The vocabulary rows with field 3 numeric.
std::array<FieldDef, kFieldCount> numericRows() {
  std::array<FieldDef, kFieldCount> rows = kVocabularyFields;
  rows[2].type = FieldType::Numeric;
  return rows;
}

const std::array<FieldDef, kFieldCount> kNumericRows = numericRows();

const std::vector<EntryTexts> kEntries = {
    {"one", "uno", "1"}, {"two", "due", "2.5"}, {"ten", "dieci", "10"}, {"none", "niente", "abc"}};

// S, F, Enter to start the walk, Enter past fields 1 and 2, then `number` in
// field 3; the two notices are each ended by a key.
std::string toComparison(const std::string& number) {
  return keys::searchInField(3, number) + "  ";
}

TEST(NumericField, EachComparisonPrintsItsEntries) {
  struct Case {
    const char* answer;
    std::vector<std::string> printed;
  };
  const Case kCases[] = {
      {"E", {"two"}},         {"e", {"two"}}, {"L", {"one", "none"}},
      {"l", {"one", "none"}}, {"G", {"ten"}}, {"g", {"ten"}},
  };
  for (const Case& c : kCases) {
    ReportHarness h(kNumericRows);
    addEntries(kEntries);
    h.type(toComparison("2.5") + c.answer + "\r").pause();
    ASSERT_TRUE(h.run().scriptEnded) << c.answer;
    EXPECT_EQ(printedWords(h.printer().bytes()), c.printed) << c.answer;
    EXPECT_EQ(h.keys().bells(), 0) << c.answer;
  }
}

TEST(NumericField, TheNoticesComeBeforeTheComparisonQuestion) {
  struct Case {
    std::string keys;
    std::string row23;
  };
  const Case kCases[] = {
      {keys::searchInField(3, "2"), "The Field you are Searching is a Number Field..."},
      {keys::searchInField(3, "2") + " ", "You may Select Records in your Report that are ... "},
      {keys::searchInField(3, "2") + "  ",
       "<E>qual, <L>ess or <G>reater than the number you entered (Pick E,L or G) - "},
  };
  for (const Case& c : kCases) {
    ReportHarness h(kNumericRows);
    addEntries(kEntries);
    h.type(c.keys);
    ASSERT_TRUE(h.run().scriptEnded);
    EXPECT_EQ(h.row(23).substr(0, c.row23.size()), c.row23);
  }
}

TEST(NumericField, AnAnswerThatIsNotANumberRingsAndIsTypedAgain) {
  ReportHarness h(kNumericRows);
  addEntries(kEntries);
  h.type(keys::searchInField(3, "1 2"));
  ASSERT_TRUE(h.run().scriptEnded);
  EXPECT_EQ(h.keys().bells(), 1);
  // Dots over what was typed; the input waits in the same field.
  EXPECT_EQ(h.text(6, 54, 20), std::string(20, '.'));
  EXPECT_EQ(h.console().cursorRow(), 6);
  EXPECT_EQ(h.console().cursorColumn(), 54);
}

TEST(NumericField, TheComparisonQuestionRingsForOtherAnswersAndAsksAgain) {
  ReportHarness h(kNumericRows);
  addEntries(kEntries);
  // A blank, X and Backspace ring; Enter alone asks again without ringing.
  h.type(toComparison("10") + " \rX\r\x08\rE\r").pause();
  ASSERT_TRUE(h.run().scriptEnded);
  EXPECT_EQ(h.keys().bells(), 3);
  EXPECT_EQ(printedWords(h.printer().bytes()), std::vector<std::string>{"ten"});
}

TEST(NumericField, F1AtTheComparisonQuestionShowsItsHelpPage) {
  ReportHarness h(kNumericRows);
  addEntries(kEntries);
  h.type(toComparison("10"));
  h.keys().key(extendedKey(scan::kF1));
  ASSERT_TRUE(h.run().scriptEnded);
  EXPECT_EQ(h.row(8).substr(0, 12 + std::string("╔[E/L/G]").size()),
            std::string(12, ' ') + "╔[E/L/G]");
}

}  // namespace
}  // namespace vocabolo::testing

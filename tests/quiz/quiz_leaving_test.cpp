// Leaving the quiz: Data Entry restarts the filing program, Quit ends the
// program at once.
#include <gtest/gtest.h>

#include "tests/quiz/quiz_fixture.h"

namespace vocabolo::testing {
namespace {

const std::string kMainMenu =
    "    <A>dd,<G>et Record,<S>earch,<P>rint,<Q>uiz Screen or <E>nd Program: ";

TEST(LeavingTheQuiz, DataEntryShowsTheEntryScreenAfresh) {
  for (const std::string keys : {"D", "Rcasa\rd"}) {
    SCOPED_TRACE(keys);
    Scenario s;
    addEntries(kDictionary);
    s.type(toQuiz('E') + keys);
    ASSERT_TRUE(s.run().scriptEnded);
    EXPECT_EQ(s.text(23, 1, 72), kMainMenu);
    EXPECT_EQ(s.text(1, 62, 12), "     4 WORDS");
    EXPECT_EQ(s.attribute(1, 1), attributeOf(14, 1));
  }
}

TEST(LeavingTheQuiz, TheFilingProgramWorksOnAfterAWord) {
  // The quiz closed the filing program's files; the restart opened them again.
  Scenario s;
  addEntries(kDictionary);
  s.type(toQuiz('E') + "Rcasa\rD" + toQuiz('I') + "Ucane\rdog\r");
  ASSERT_TRUE(s.run().scriptEnded);
  EXPECT_EQ(s.text(9, 9, 20), field("cane"));
  EXPECT_EQ(s.text(13, 42, 3), " 1 ");
}

TEST(LeavingTheQuiz, QuitEndsTheProgramOnAClearedScreen) {
  for (const std::string keys : {"Q", "Rx\rq"}) {
    SCOPED_TRACE(keys);
    Scenario s;
    addEntries(kDictionary);
    s.type(toQuiz('E') + keys);
    RunEnd end = s.run();
    ASSERT_FALSE(end.scriptEnded);
    EXPECT_EQ(end.end.status, 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(s.attribute(12, 40), attributeOf(7, 0));
  }
}

}  // namespace
}  // namespace vocabolo::testing

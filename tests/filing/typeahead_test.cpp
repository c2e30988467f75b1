// Keys that arrive faster than the program takes them (a paste, a fast
// typist): refusals do not hold the screen, the bell rings once for the
// burst, and tones that mark an outcome keep their length.
#include <gtest/gtest.h>

#include <string>

#include "tests/filing/filing_test_keys.h"
#include "tests/support/faulty_file_system.h"

namespace vocabolo::testing {
namespace {

TEST(Typeahead, APasteIntoAFullFieldRingsOnceAndTakesNoTime) {
  Scenario s;
  std::string pasted;
  for (int i = 0; i < 500; ++i) pasted += static_cast<char>('a' + i % 26);
  s.type("a\r");
  s.keys().paste(pasted);
  double pasteStarted = 0;
  s.keys().act([&] { pasteStarted = s.keys().secondsSinceMidnight(); });
  s.type(std::string(9, '\r'));
  s.keys().wait(0);
  ASSERT_TRUE(s.run().scriptEnded);
  EXPECT_EQ(s.tonesOf(1500), 0);
  EXPECT_EQ(s.keys().bells(), 1);
  EXPECT_LT(pasteStarted - 36000.0, 1.0) << "the 480 refused keys held the program";
  EXPECT_EQ(nodeOf(s.dir(), 1).key, pasted.substr(0, 20));
  EXPECT_EQ(s.text(1, 62, 12), "     1 WORDS");
}

TEST(Typeahead, WrongMenuAnswersInABurstRingOnce) {
  Scenario s;
  s.keys().paste("x\rzz\rg\r");
  s.keys().wait(0);
  ASSERT_TRUE(s.run().scriptEnded);
  EXPECT_EQ(s.tonesOf(1500), 0);
  EXPECT_EQ(s.keys().bells(), 1);
  EXPECT_EQ(s.console().cursorRow(), 6) << "G was taken: the key field waits";
}

TEST(Typeahead, TheAlarmKeepsItsTonesWhileKeysWait) {
  PosixFileSystem real;
  FaultyFileSystem layer(real);
  Scenario s(layer);
  s.keys().act([&] { layer.failChange(1); });
  s.keys().paste(addKeys({"cat"}) + "more keys");
  ASSERT_FALSE(s.run().scriptEnded);
  // After the title's pause: three times a tick at 1000 Hz and one above hearing.
  ASSERT_EQ(s.tones().size(), 7u);
  for (std::size_t i = 1; i < 7; ++i) {
    EXPECT_EQ(s.tones()[i].frequency, i % 2 == 1 ? 1000 : 25000) << i;
    EXPECT_EQ(s.tones()[i].ticks, 1) << i;
  }
  EXPECT_EQ(s.text(23, 1, 17), "Disk full. No rec");
}

}  // namespace
}  // namespace vocabolo::testing

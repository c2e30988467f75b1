// The keyboard side of TextConsole on the script back end: inkey and its
// function-key texts, waitKey, and the refusal tone of keys typed ahead.
#include <gtest/gtest.h>

#include <chrono>

#include "console/text_console.h"
#include "platform/clock.h"
#include "tests/support/console_fixture.h"

namespace vocabolo::testing {
namespace {

using KeyboardTest = ConsoleTest;

TEST_F(KeyboardTest, InkeyReturnsAtOnceWithTheKeyOrNothing) {
  EXPECT_EQ(console.inkey(), "");
  script.type("a").key(extendedKey(scan::kUp));
  EXPECT_EQ(console.inkey(), "a");
  EXPECT_EQ(console.inkey(), std::string("\0H", 2));
  EXPECT_EQ(console.inkey(), "");
}

// A clock that moves only when the test moves it.
class HandClock : public Clock {
 public:
  CalendarDate today() override { return {}; }
  double secondsSinceMidnight() override { return 0.0; }
  std::chrono::nanoseconds steadyNow() override { return now_; }
  void moveOn(std::chrono::nanoseconds by) { now_ += by; }

 private:
  std::chrono::nanoseconds now_{0};
};

// Paced, an inkey soon after one that found nothing finds nothing without
// asking the back end (whose clock then stands still); a key is seen once
// the pace has passed on the console's clock, and keys typed ahead are all
// taken at once. A wait asks at once.
TEST_F(KeyboardTest, PacedKeyChecksAskOnceInAWhileAndMissNoKey) {
  using std::chrono::microseconds;
  HandClock pace;
  TextConsole paced(script, files, pace);
  paced.setKeyCheckPacing(std::chrono::milliseconds(40));
  const auto asked = [&](auto&& check) {
    const double before = script.secondsSinceMidnight();
    check();
    return script.secondsSinceMidnight() != before;
  };
  EXPECT_TRUE(asked([&] { EXPECT_EQ(paced.inkey(), ""); }));
  script.type("ab");
  for (int i = 0; i < 100; ++i) {
    pace.moveOn(microseconds(399));  // 39.9 ms in all
    ASSERT_FALSE(asked([&] { EXPECT_EQ(paced.inkey(), ""); })) << i;
  }
  pace.moveOn(microseconds(100));
  EXPECT_EQ(paced.inkey(), "a");
  EXPECT_EQ(paced.inkey(), "b");
  EXPECT_TRUE(asked([&] { EXPECT_EQ(paced.inkey(), ""); }));
  script.type("c");
  EXPECT_EQ(paced.inkey(), "");
  EXPECT_EQ(paced.waitKey(), "c");
  EXPECT_TRUE(asked([&] { EXPECT_EQ(paced.inkey(), ""); }));
}

// The script console's own clock paces the checks too: a pause on it (a
// silent tone) lets the next inkey ask.
TEST_F(KeyboardTest, TheScriptConsolesClockDrivesThePace) {
  console.setKeyCheckPacing(std::chrono::milliseconds(40));
  EXPECT_EQ(console.inkey(), "");
  script.type("a");
  EXPECT_EQ(console.inkey(), "");
  console.tone(20000, 1);  // 55 ms of silence
  EXPECT_EQ(console.inkey(), "a");
}

TEST_F(KeyboardTest, AFunctionKeyWithATextReturnsTheText) {
  console.setKeyText(1, "\x1b");
  console.setKeyText(12, "LIST");
  script.key(extendedKey(scan::kF1))
      .key(extendedKey(scan::kF1 + 1))
      .key(extendedKey(scan::kF12))
      .key(extendedKey(scan::kF11));
  EXPECT_EQ(console.inkey(), "\x1b");
  EXPECT_EQ(console.inkey(), extendedKey(60));  // F2 has no text
  EXPECT_EQ(console.inkey(), "LIST");
  EXPECT_EQ(console.inkey(), extendedKey(133));
  // Giving the empty text takes the key's text away again.
  console.setKeyText(1, "");
  script.key(extendedKey(scan::kF1));
  EXPECT_EQ(console.waitKey(), extendedKey(59));
}

TEST_F(KeyboardTest, ThePollPresentsTheScreenOnlyWhenItChanged) {
  console.inkey();
  EXPECT_EQ(script.presents(), 1);
  console.inkey();
  EXPECT_EQ(script.presents(), 1);
  console.writeText("x");
  console.inkey();
  EXPECT_EQ(script.presents(), 2);
  console.locate(std::nullopt, std::nullopt, 1);
  console.inkey();
  EXPECT_EQ(script.presents(), 3);
}

TEST_F(KeyboardTest, WaitKeyWaitsForTheNextKey) {
  script.wait(3.0).type("q");
  double before = script.secondsSinceMidnight();
  EXPECT_EQ(console.waitKey(), "q");
  EXPECT_GE(script.secondsSinceMidnight() - before, 3.0 - 1e-6);  // summed poll times
  EXPECT_THROW(console.waitKey(), ScriptEnded);
}

TEST_F(KeyboardTest, ARefusalWhileKeysWaitRingsOnceForTheBurstAndTakesNoTime) {
  // Typed one at a time: each refusal is the tone of one tick.
  script.type("ab");
  console.waitKey();
  console.refusalTone();
  console.waitKey();
  console.refusalTone();
  ASSERT_EQ(script.tones().size(), 2u);
  EXPECT_EQ(script.tones()[1].frequency, 1500);
  EXPECT_EQ(script.tones()[1].ticks, 1);
  EXPECT_EQ(script.bells(), 0);

  // Pasted: the first refusal rings the bell, the rest of the burst is silent.
  script.clearRecords();
  script.paste("cdef");
  const double before = script.secondsSinceMidnight();
  for (int i = 0; i < 4; ++i) {
    console.waitKey();
    console.refusalTone();
  }
  EXPECT_TRUE(script.tones().empty());
  EXPECT_EQ(script.bells(), 1);
  EXPECT_LT(script.secondsSinceMidnight() - before, 0.01);

  // A poll that finds no key ends the burst: the next refusal is a tone again.
  EXPECT_EQ(console.inkey(), "");
  script.type("g");
  console.waitKey();
  console.refusalTone();
  EXPECT_EQ(script.tones().size(), 1u);

  // So does a wait: a paste that comes after a pause is a burst of its own.
  script.clearRecords();
  script.paste("hi").wait(0.5).paste("jk");
  for (int i = 0; i < 4; ++i) {
    console.waitKey();
    console.refusalTone();
  }
  EXPECT_TRUE(script.tones().empty());
  EXPECT_EQ(script.bells(), 2);
}

}  // namespace
}  // namespace vocabolo::testing

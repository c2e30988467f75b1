// The test back end: its virtual clock, the key script and its end, and the
// memory printer's failures.
#include "console/script_console.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "console/text_console.h"

namespace vocabolo {
namespace {

TEST(ScriptConsoleTest, PollsAndTonesMoveTheVirtualClockOn) {
  ScriptConsole script({2026, 12, 20}, 1000.0);
  EXPECT_EQ(script.today().year, 2026);
  EXPECT_DOUBLE_EQ(script.secondsSinceMidnight(), 1000.0);
  // The wait gives the script something to do, since a waiting poll on an empty script throws
  // ScriptEnded. The poll below uses a quarter of its second.
  script.wait(1.0);
  EXPECT_EQ(script.pollKey(250), "");  // a waiting poll with no key takes its whole time
  EXPECT_DOUBLE_EQ(script.secondsSinceMidnight(), 1000.25);
  EXPECT_EQ(script.pollKey(0), "");  // a peek takes 0.1 ms
  EXPECT_DOUBLE_EQ(script.secondsSinceMidnight(), 1000.2501);
  // 91 ticks move the clock on by five seconds, at 18.2 ticks a second.
  script.tone(1500, 91);
  EXPECT_DOUBLE_EQ(script.secondsSinceMidnight(), 1005.2501);
  ASSERT_EQ(script.tones().size(), 1u);
  EXPECT_EQ(script.tones()[0].frequency, 1500);
  EXPECT_EQ(script.tones()[0].ticks, 91);
}

TEST(ScriptConsoleTest, AWaitHoldsKeysBackFromWhenTheScriptReachesIt) {
  ScriptConsole script({2026, 12, 20}, 0.0);
  script.type("a").wait(4.0).type("b");
  // The wait starts to run once the a has been taken. Had it started when it was queued, these ten
  // seconds would have used it up and b would come at once.
  script.tone(37, 182);  // ten seconds before the script gets to the wait
  EXPECT_EQ(script.pollKey(10), "a");
  double reached = script.secondsSinceMidnight();
  int polls = 0;
  std::string key;
  while ((key = script.pollKey(10)).empty()) ++polls;
  EXPECT_EQ(key, "b");
  // Four seconds in polls of 10 ms are about 400 empty polls. The margin is a little over one
  // poll, as the key may come one poll sooner or later.
  EXPECT_NEAR(script.secondsSinceMidnight() - reached, 4.0, 0.011);
  EXPECT_NEAR(polls, 400, 1);
}

TEST(ScriptConsoleTest, TheTimeOfDayStartsAgainAtMidnightWhileAWaitGoesOn) {
  // Half a second before midnight plus a wait of one second is 86400.5, which reads as 0.5 on the
  // new day. The wait must be measured on a clock that does not go back, or it would not end here.
  ScriptConsole script({2026, 12, 20}, 86399.5);
  script.wait(1.0).type("k");
  while (script.pollKey(100).empty()) {
  }
  EXPECT_NEAR(script.secondsSinceMidnight(), 0.5, 1e-6);
}

TEST(ScriptConsoleTest, AnEmptyScriptEndsAWaitingPollButNotAPeek) {
  ScriptConsole script;
  script.type("x");
  EXPECT_EQ(script.pollKey(10), "x");
  EXPECT_TRUE(script.scriptEmpty());
  EXPECT_EQ(script.pollKey(0), "");
  EXPECT_THROW(script.pollKey(10), ScriptEnded);
  // A wait at the end passes, and then the script has ended.
  script.wait(0.5);
  EXPECT_EQ(script.pollKey(10), "");
  // How many polls the half second takes is left open, so the loop runs until the exception ends
  // it.
  EXPECT_THROW(
      {
        for (;;) script.pollKey(10);
      },
      ScriptEnded);
}

TEST(ScriptConsoleTest, RecordsBellsPresentsAndExtendedKeys) {
  ScriptConsole script;
  Screen screen;
  script.bell();
  script.present(screen, CursorState{});
  script.key(extendedKey(scan::kF1));
  // An extended key is two bytes, a zero and the scan code, here 59, the semicolon. The length is
  // given because the string starts with the zero.
  EXPECT_EQ(script.pollKey(0), std::string("\0;", 2));
  EXPECT_EQ(script.bells(), 1);
  EXPECT_EQ(script.presents(), 1);
  script.tone(800, 1);
  script.clearRecords();
  EXPECT_EQ(script.bells(), 0);
  EXPECT_EQ(script.presents(), 0);
  EXPECT_TRUE(script.tones().empty());
}

TEST(ScriptConsoleTest, PastedKeysWaitResizesFindNoKeyAndActionsRunWhenReached) {
  ScriptConsole script({2026, 12, 20}, 0.0);
  int acted = 0;
  // The whole script is queued first; the polls below take it step by step in this order.
  script.type("a").paste("bc").resize().act([&] { ++acted; }).type("d");
  EXPECT_FALSE(script.keyWaiting()) << "a typed key comes when it is asked for";
  EXPECT_EQ(script.pollKey(10), "a");
  EXPECT_FALSE(script.keyWaiting()) << "a paste has not come while the key before it is handled";
  EXPECT_EQ(script.pollKey(10), "b");
  EXPECT_TRUE(script.keyWaiting()) << "the rest of the paste is there already";
  EXPECT_EQ(script.pollKey(10), "c");
  EXPECT_FALSE(script.keyWaiting());
  EXPECT_EQ(script.pollKey(10), "") << "the resize";
  EXPECT_LT(script.secondsSinceMidnight(), 0.001) << "a resize ends the wait at once";
  // The poll that met the resize returned before going on to the action, which runs in the next
  // poll, on the way to the d.
  EXPECT_EQ(acted, 0);
  EXPECT_EQ(script.pollKey(10), "d");
  EXPECT_EQ(acted, 1);
  script.act([] { throw std::runtime_error("a fault"); });
  // An exception from an action leaves through pollKey, even from a peek, and the action is used
  // up all the same.
  EXPECT_THROW(script.pollKey(0), std::runtime_error);
  EXPECT_TRUE(script.scriptEmpty());
}

TEST(ScriptConsoleTest, KeepsTheScreenAsLastPresented) {
  ScriptConsole script;
  Screen screen;
  screen.put(23, 1, 'D', 0x4E);
  script.present(screen, CursorState{});
  // Changing the screen after it was presented must not reach the record, so the console has to
  // keep a copy and not a reference.
  screen.put(23, 1, 'x', 0x07);
  EXPECT_EQ(script.presented().character(23, 1), 'D');
  EXPECT_EQ(script.presented().attribute(23, 1), 0x4E);
}

TEST(MemoryPrinterTest, FailsAfterTheGivenBytesUntilRepaired) {
  MemoryPrinter printer;
  EXPECT_EQ(printer.write("abc"), 3u);
  // The count starts here, so the abc already written is not part of it. Of the five bytes
  // allowed, defg takes four and the h the last one; write returns how many it took.
  printer.failAfter(5);
  EXPECT_EQ(printer.write("defg"), 4u);
  EXPECT_EQ(printer.write("hijk"), 1u);
  EXPECT_EQ(printer.write("lmno"), 0u);
  EXPECT_FALSE(printer.finish());
  printer.repair();
  EXPECT_EQ(printer.write("pq"), 2u);
  EXPECT_TRUE(printer.finish());
  // The refused bytes are not kept by the printer: ijk and lmno are gone, and sending them again
  // is up to the caller.
  EXPECT_EQ(printer.bytes(), "abcdefghpq");
}

}  // namespace
}  // namespace vocabolo

// A change of the screen program that finds programs reading the dictionary
// beside it (vocabolo-export, vocabolo-check) waits for them, however long
// they read: for the first seconds unseen, then with the prompt line naming
// the reader, until the reader is done and the entry is stored. Escape gives
// the change up instead, with nothing written and the prompt line as it was;
// a change that cannot be given up (one a stop left, put back) waits on.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/change_lock.h"
#include "program/reader_wait_notice.h"
#include "tests/filing/filing_test_keys.h"
#include "tests/support/scenario.h"

namespace vocabolo::testing {
namespace {

using std::chrono::milliseconds;

constexpr const char* kReader = "vocabolo-export (pid 4242)";
const std::string kNotice =
    "    waiting for vocabolo-export (pid 4242) to finish reading... Esc gives up";

// Readers that hold the dictionary for `readFor` of each change's wait (none:
// until the change is given up), as the waiter counts its time; notes the
// prompt line at each answer of the waiter.
class ReadersBeside : public ChangeLock {
 public:
  explicit ReadersBeside(std::optional<milliseconds> readFor) : readFor_(readFor) {}
  // The console whose prompt line is noted: the scenario's, which is made
  // after the lock, so that the lock outlives the program that uses it.
  void watch(const TextConsole& console) { console_ = &console; }
  bool beginChange(bool mayGiveUp) override {
    if (depth_++ > 0) return true;
    milliseconds waited{0};
    while (!readFor_ || waited < *readFor_) {
      std::optional<milliseconds> more =
          waiter_->keepWaiting(waited, mayGiveUp, [] { return std::string(kReader); });
      promptLines.push_back(console_->screen().rowText(23));
      if (!more && mayGiveUp) {
        waiter_->waitEnded();
        depth_ = 0;
        return false;
      }
      waited += more.value_or(milliseconds{10000});
    }
    if (waited > milliseconds{0}) waiter_->waitEnded();
    return true;
  }
  void endChange() override { --depth_; }
  void setWaiter(ChangeWaiter* waiter) override { waiter_ = waiter; }

  std::vector<std::string> promptLines;

 private:
  const TextConsole* console_ = nullptr;
  std::optional<milliseconds> readFor_;
  ChangeWaiter* waiter_ = nullptr;
  int depth_ = 0;
};

struct Case {
  const char* name;
  std::optional<milliseconds> readFor;
  const char* keysWhileWaiting;
  bool stored;
  bool noticeShown;
  int refusalTones;
};

const Case kCases[] = {
    {"AShortReadIsWaitedForUnseen", milliseconds{1500}, "", true, false, 0},
    {"ALongReadIsNamedAndWaitedFor", milliseconds{60000}, "", true, true, 0},
    {"EscapeGivesTheAddUp", std::nullopt, "\x1b", false, true, 0},
    {"OtherKeysSoundTheToneAndTheWaitGoesOn", std::nullopt, "x\x1b", false, true, 1},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class ReaderWait : public ::testing::TestWithParam<Case> {};

TEST_P(ReaderWait, AnAddWaitsForTheReadersUnlessGivenUp) {
  const Case& c = GetParam();
  ReadersBeside readers(c.readFor);
  Scenario s;
  readers.watch(s.console());
  addEntries({{"house", "casa"}});
  s.setChangeLock(&readers);
  const std::string filesBefore = s.dir().read("VOCABOLO.DAT") + s.dir().read("VOCABOLO.ISI");
  s.type(addKeys({"dog", "cane"})).type(c.keysWhileWaiting);
  const RunEnd end = s.run();
  EXPECT_TRUE(end.scriptEnded) << "the program goes on";

  ASSERT_FALSE(readers.promptLines.empty());
  const std::string before = readers.promptLines.front();
  EXPECT_EQ(before.substr(0, 20), "    Press the BACKSP");
  bool shown = false;
  for (const std::string& line : readers.promptLines) {
    if (line.substr(0, kNotice.size()) != kNotice) continue;
    shown = true;
    EXPECT_EQ(line.substr(kNotice.size()), std::string(80 - kNotice.size(), ' '));
  }
  EXPECT_EQ(shown, c.noticeShown);
  EXPECT_EQ(s.tonesOf(1500), c.refusalTones);
  EXPECT_EQ(s.text(1, 62, 12), c.stored ? "     2 WORDS" : "     1 WORDS");
  if (!c.stored) {
    EXPECT_TRUE(s.dir().read("VOCABOLO.DAT") + s.dir().read("VOCABOLO.ISI") == filesBefore)
        << "nothing written";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderWait, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ReaderWaitDelete, ADeletionGivenUpIsNotDeleted) {
  ReadersBeside readers(std::nullopt);
  Scenario s;
  readers.watch(s.console());
  addEntries({{"house", "casa"}, {"dog", "cane"}});
  s.setChangeLock(&readers);
  s.type(getKeys("dog") + "d\ry\r\x1b");
  const RunEnd end = s.run();
  EXPECT_TRUE(end.scriptEnded);
  EXPECT_EQ(s.text(23, 1, 23), "    --> Not Deleted <--");
  s.type("\r");
  EXPECT_TRUE(s.run(Place::EntryScreen).scriptEnded);
  EXPECT_EQ(s.text(1, 62, 12), "     2 WORDS");
}

}  // namespace
}  // namespace vocabolo::testing

// The notice of a change that waits for the programs reading beside it:
// unseen at first, then on the prompt line in its colours, and the prompt
// line put back when the wait ends.
#include "program/reader_wait_notice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/console_fixture.h"

namespace vocabolo::testing {
namespace {

using std::chrono::milliseconds;

constexpr const char* kReader = "vocabolo-export (pid 4242)";

class ReaderWaitNoticeTest : public ConsoleTest {};

TEST_F(ReaderWaitNoticeTest, APutBackIsNotGivenUpAndThePromptLineComesBack) {
  ReaderWaitNotice notice(console);
  console.setColor(14, 1);
  console.locate(23, 1);
  console.writeText("    the prompt");
  const auto reader = [] { return std::string(kReader); };
  EXPECT_EQ(notice.keepWaiting(milliseconds{0}, false, reader), ReaderWaitNotice::kQuietWait);
  EXPECT_EQ(row(23), "    the prompt") << "unseen at first";
  script.type("\x1b");
  EXPECT_EQ(notice.keepWaiting(ReaderWaitNotice::kQuietWait, false, reader),
            ReaderWaitNotice::kKeyCheck)
      << "Escape does not give up a change that may not be";
  EXPECT_EQ(row(23), "    waiting for vocabolo-export (pid 4242) to finish reading...");
  EXPECT_EQ(attr(23, 1), attributeOf(14, 1)) << "in the prompt line's colours";
  EXPECT_EQ(script.tones().size(), 1u);
  notice.waitEnded();
  EXPECT_EQ(row(23), "    the prompt");
  EXPECT_EQ(console.cursorRow(), 23);
  EXPECT_EQ(console.cursorColumn(), 15);
}

TEST_F(ReaderWaitNoticeTest, ANameIsPrintableAndTheNoticeOneRow) {
  EXPECT_EQ(ReaderWaitNotice::noticeText("a\x1b[2Jb (pid 7)", false),
            "    waiting for a?[2Jb (pid 7) to finish reading...");
  EXPECT_EQ(ReaderWaitNotice::noticeText(std::string(100, 'x'), true).size(), 80u);
}

}  // namespace
}  // namespace vocabolo::testing

// Every failure that ends the program leaves through the handler in force,
// whether a trapped step caught it or not, and its message is on the screen
// the terminal last showed, not only in the program's copy of it.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <string>

#include "platform/exit_status.h"
#include "platform/run_time_error.h"
#include "tests/filing/filing_test_keys.h"
#include "tests/support/faulty_file_system.h"

namespace vocabolo::testing {
namespace {

struct Case {
  const char* name;
  std::string keys;               // to the place where the failure comes
  std::function<void()> failure;  // thrown there, outside any trapped step
  int row;                        // where the message stands
  std::string message;
  int status;  // the program's exit status
};

const Case kCases[] = {
    {"AtTheMainMenu", "", [] { throw RunTimeError(err::kArgumentRange); }, 23,
     "Filing program error 5 trapped at line 870 . Program aborting.", exit_status::kSoftware},
    {"InAnAdd", "a\rcat\r", [] { throw RunTimeError(err::kBadRecordNumber); }, 23,
     "Filing program error 63 trapped at line 2000 . Program aborting.", exit_status::kSoftware},
    {"AtTheReportMenu", "p\r", [] { throw RunTimeError(err::kArgumentRange); }, 23,
     "Report program error 5 trapped at line 8100 . Program aborting.", exit_status::kSoftware},
    {"OutOfMemoryInTheQuiz", "q\re\r", [] { throw std::bad_alloc(); }, 25,
     "\x04\x04\x04 OUT OF MEMORY \x04\x04\x04 (BASIC may not have been started with /S:2048)",
     exit_status::kSystem},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class UntrappedFailure : public ::testing::TestWithParam<Case> {};

TEST_P(UntrappedFailure, EndsThroughTheHandlerWithItsMessageShown) {
  const Case& c = GetParam();
  Scenario s;
  s.type(c.keys);
  s.keys().act(c.failure);
  const RunEnd end = s.run();
  ASSERT_FALSE(end.scriptEnded);
  EXPECT_EQ(end.end.status, c.status);
  const std::string shown = s.keys().presented().rowText(c.row);
  EXPECT_EQ(shown.substr(0, c.message.size()), c.message);
  EXPECT_EQ(s.rowBytes(c.row).substr(0, c.message.size()), c.message);
  EXPECT_NE(end.end.farewell.find(c.message), std::string::npos) << end.end.farewell;
  EXPECT_FALSE(s.program().firstUntrappedFailure().empty());
}

INSTANTIATE_TEST_SUITE_P(Places, UntrappedFailure, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TrappedFailure, AFullDiskEndsWithItsMessageShown) {
  PosixFileSystem real;
  FaultyFileSystem layer(real);
  Scenario s(layer);
  s.type("a\r").keys().act([&] { layer.failChange(1); });
  s.type(addKeys({"cat"}).substr(2));
  const RunEnd end = s.run();
  ASSERT_FALSE(end.scriptEnded);
  EXPECT_EQ(end.end.status, exit_status::kInputOutput);
  const std::string message = "Disk full. No recovery possible. Program aborting.";
  EXPECT_EQ(s.keys().presented().rowText(23).substr(0, message.size()), message);
  EXPECT_EQ(s.keys().presented().attribute(23, 1), attributeOf(14, 4));
  EXPECT_EQ(s.program().firstUntrappedFailure(), "") << "the write is a trapped step";
}

}  // namespace
}  // namespace vocabolo::testing

// The sort check's handler: "not found" and "bad file mode" are its answers;
// any other failure goes on to the report's handler.
#include <gtest/gtest.h>

#include <string>

#include "console/script_console.h"
#include "console/text_console.h"
#include "program/error_handlers.h"
#include "report/sort_check_handler.h"
#include "tests/support/console_fixture.h"

namespace vocabolo::testing {
namespace {

using Handler = ConsoleTest;

TEST_F(Handler, SortCheckAnswersNotFoundAndBadModeAndPassesTheRestOn) {
  ReportErrorHandler report(console);
  SortCheckHandler check(report);
  for (int code : {53, 54}) {
    check.clear();
    EXPECT_EQ(check.handle(RunTimeError(code), 9000), Outcome::Skip);
    EXPECT_EQ(check.answer(), code);
  }
  EXPECT_TRUE(script.tones().empty()) << "an answer is no failure";
  check.clear();
  EXPECT_THROW(check.handle(RunTimeError(61), 9000), ProgramEnd);
  EXPECT_EQ(check.answer(), 0);
  EXPECT_EQ(row(23), "Disk full. No recovery possible. Program aborting.");
}

}  // namespace
}  // namespace vocabolo::testing

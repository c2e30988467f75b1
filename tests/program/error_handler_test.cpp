// The shared error handlers: for every code they tell apart, the message on
// the red prompt line (or row 25), the keys they wait for and the outcome, in
// the filing program and in the report, with the exit status of each end,
// one for each kind of failure (platform/exit_status.h); and the trap
// running a step again, skipping it or leaving.
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <ostream>
#include <string>

#include "console/script_console.h"
#include "console/text_console.h"
#include "platform/file_system.h"
#include "platform/text_trim.h"
#include "program/error_handlers.h"
#include "program/place.h"
#include "tests/support/temp_dir.h"

namespace vocabolo::testing {
namespace {

constexpr int kLocation = 4240;
const std::string kMemoryLine =
    "\x04\x04\x04 OUT OF MEMORY \x04\x04\x04 (BASIC may not have been started with /S:2048)";

// How handling a failure ended.
enum class Result { Retry, Skip, End, ReportMenu, StillWaiting };

struct Case {
  const char* name;
  HandlerKind kind;
  int code;
  const char* keys;  // typed before the failure
  Result result;
  int status;         // the exit status of an end
  const char* row23;  // the prompt line afterwards, trailing blanks dropped
  const char* row25 = "";
};

constexpr HandlerKind F = HandlerKind::Filing;
constexpr HandlerKind R = HandlerKind::Report;

const Case kCases[] = {
    {"FilingDivisionByZeroIsSilent", F, 11, "", Result::Skip, 0, ""},
    {"ReportDivisionByZeroEnds", R, 11, "", Result::End, 70,
     "There is a division by zero in your computation in line 4240 ."},
    {"FilingOutOfMemory", F, 7, "", Result::End, 71, "", kMemoryLine.c_str()},
    {"ReportOutOfTextSpace", R, 14, "", Result::End, 71, "", kMemoryLine.c_str()},
    {"FilingPrinterAbortSkips", F, 25, "a", Result::Skip, 0, "Operation aborted."},
    {"ReportPrinterAbortGoesToTheMenu", R, 27, "A", Result::ReportMenu, 0, "Operation aborted."},
    {"FilingPrinterRetry", F, 24, "r", Result::Retry, 0, "Retrying..."},
    {"ReportPrinterRetry", R, 57, "R", Result::Retry, 0, "Retrying..."},
    {"OtherKeysAskAgain", F, 68, "xq\r", Result::StillWaiting, 0,
     "Printer I/O Error. Abort or Retry?"},
    {"AskedAgainThenRetried", R, 25, "x\rr", Result::Retry, 0, "Retrying..."},
    {"FileNotFound", F, 53, "", Result::End, 66,
     "Your data file or a support file was not found at line 4240 ."},
    {"DiskFull", F, 61, "", Result::End, 74, "Disk full. No recovery possible. Program aborting."},
    {"ReportDiskFull", R, 61, "", Result::End, 74,
     "Disk full. No recovery possible. Program aborting."},
    {"HelpTableEnd", F, 4, "", Result::End, 70,
     "Out of DATA. Probably errors in help subroutines."},
    {"Overflow", R, 6, "", Result::End, 70,
     "Overflow error in line 4240 . No recovery possible. Program aborting."},
    {"Internal", F, 51, "", Result::End, 65,
     "BASIC Interpreter Error. No recovery possible. Program aborting."},
    {"BadFileName", F, 64, "", Result::End, 66,
     "Illegal filename used in line 4240 . No recovery possible. Program aborting."},
    {"FilingTooManyFiles", F, 67, "", Result::End, 71,
     "Too many files open. Modify or add FILES line in CONFIG.SYS."},
    {"ReportTooManyFiles", R, 67, "", Result::End, 71,
     "Too many files open. Modify FILES line in CONFIG.SYS."},
    {"DiskNotReadyRetriesOnAnyKey", F, 71, "q", Result::Retry, 0,
     "Disk not ready. Check drive door. Press ENTER to continue..."},
    {"ReportDiskNotReady", R, 71, " ", Result::Retry, 0,
     "Disk not ready. Check drive door. Press ENTER to continue..."},
    {"DiskNotReadyWaitsForAKey", F, 71, "", Result::StillWaiting, 0,
     "Disk not ready. Check drive door. Press ENTER to continue..."},
    {"PathFileAccess", F, 75, "", Result::End, 66,
     "Path not found. No recovery possible. Program aborting."},
    {"PathNotFound", R, 76, "", Result::End, 66,
     "Path not found. No recovery possible. Program aborting."},
    {"FilingGeneral", F, 70, "", Result::End, 77,
     "Filing program error 70 trapped at line 4240 . Program aborting."},
    {"ReportGeneral", R, 62, "", Result::End, 70,
     "Report program error 62 trapped at line 4240 . Program aborting."},
};

// Tests are named after their case; so are their parameters in messages.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class HandlerFixture {
 protected:
  std::string row(int r) const {
    return std::string(withoutTrailingBlanks(console.screen().rowText(r)));
  }

  TempDir dir;
  ScriptConsole script;
  PosixFileSystem files;
  TextConsole console{script, files, script};
};

class HandlerTable : public ::testing::TestWithParam<Case>, public HandlerFixture {};

TEST_P(HandlerTable, MessageKeysAndOutcome) {
  const Case& c = GetParam();
  script.type(c.keys);
  console.setColor(14, 1);
  ProgramErrorHandler handler(console, c.kind);
  const RunTimeError error(c.code, "what the platform said");
  Result result = Result::StillWaiting;
  std::optional<ProgramEnd> end;
  try {
    result = handler.handle(error, kLocation) == Outcome::Retry ? Result::Retry : Result::Skip;
  } catch (const ProgramEnd& ended) {
    result = Result::End;
    end = ended;
  } catch (const Jump& jump) {
    ASSERT_EQ(jump.place, Place::ReportMenu);
    result = Result::ReportMenu;
  } catch (const ScriptEnded&) {
  }
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(row(23), c.row23);
  EXPECT_EQ(row(25), c.row25);

  const bool silent = c.kind == HandlerKind::Filing && c.code == 11;
  if (silent) {
    EXPECT_TRUE(script.tones().empty());
    EXPECT_EQ(console.currentAttribute(), attributeOf(14, 1));
    return;
  }
  // The alarm: three times a tick at 1000 Hz and one above hearing.
  ASSERT_GE(script.tones().size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(script.tones()[i].frequency, i % 2 == 0 ? 1000 : 25000) << i;
    EXPECT_EQ(script.tones()[i].ticks, 1) << i;
  }
  // The red prompt line: columns 1 to 75 of row 23 in yellow on red.
  EXPECT_EQ(console.screen().attribute(23, 1), attributeOf(14, 4));
  EXPECT_EQ(console.screen().attribute(23, 75), attributeOf(14, 4));
  if (std::string(c.row23).size() < 76) {
    EXPECT_EQ(console.screen().attribute(23, 76), attributeOf(7, 0));
  }
  // Going on, the filing handler leaves yellow on red, the report's yellow on black.
  if (result == Result::Retry || result == Result::ReportMenu) {
    EXPECT_EQ(console.currentAttribute(), attributeOf(14, c.kind == HandlerKind::Report ? 0 : 4));
  }
  if (end) {
    EXPECT_EQ(end->status, c.status);
    // The last words repeat what the screen said, then what failed.
    const std::string said = c.row25[0] != '\0' ? c.row25 : c.row23;
    EXPECT_NE(end->farewell.find(said), std::string::npos) << end->farewell;
    EXPECT_NE(end->farewell.find("vocabolo: what the platform said"), std::string::npos);
    EXPECT_EQ(end->farewell.find("vocabolo-check") != std::string::npos, c.code == 51);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, HandlerTable, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

class Handlers : public ::testing::Test, public HandlerFixture {};

TEST_F(Handlers, TrapRunsTheStepAgainSkipsItOrLetsTheEndThrough) {
  Trap trap;
  FilingErrorHandler filing(console);
  trap.install(filing);
  script.type("r");
  int runs = 0;
  EXPECT_TRUE(trap.step(kLocation, [&] {
    if (++runs == 1) throw RunTimeError(25, "printer");
  })) << "the step retried finishes";
  EXPECT_EQ(runs, 2) << "r retries the step";

  script.type("a");
  bool after = false;
  EXPECT_FALSE(trap.step(kLocation, [&] {
    throw RunTimeError(27, "paper");
    after = true;
  })) << "a skipped step does not finish";
  EXPECT_FALSE(after);
  EXPECT_EQ(row(23), "Operation aborted.");

  // Memory that runs out is code 7, reported on row 25.
  EXPECT_THROW(trap.attempt(kLocation, [] { throw std::bad_alloc(); }), ProgramEnd);
  EXPECT_EQ(row(25), kMemoryLine);

  Trap bare;  // no handler: the failure goes on to the caller
  EXPECT_THROW(bare.attempt(kLocation, [] { throw RunTimeError(61); }), RunTimeError);
}

}  // namespace
}  // namespace vocabolo::testing

// Waiting for the sort program: it ends the wait when the program does, and
// a request to end the program stops it instead of waiting on.
#include "platform/program_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/end_request.h"
#include "platform/trap.h"
#include "tests/support/end_signals.h"
#include "tests/support/temp_dir.h"

namespace vocabolo::testing {
namespace {

// An executable script in the test's directory.
std::string script(const TempDir& dir, const std::string& name, const std::string& body) {
  dir.write(name, "#!/bin/sh\n" + body + "\n");
  const std::string path = (dir.path() / name).string();
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(ProgramRunner, WaitsForTheProgramInTheCurrentDirectory) {
  TempDir dir;
  PosixProgramRunner runner;
  runner.run(script(dir, "sorter", "sleep 0.1; pwd > ran"));
  EXPECT_EQ(dir.read("ran"), dir.path().string() + "\n");
  EXPECT_TRUE(noChildLeft());
}

TEST(ProgramRunner, AnEndRequestStopsAProgramThatNeverEnds) {
  TempDir dir;
  EndSignals signals;
  PosixProgramRunner runner;
  signals.sendAfter(SIGTERM);
  const auto start = std::chrono::steady_clock::now();
  int status = -1;
  try {
    runner.run(script(dir, "sorter", "echo $$ > pid; exec sleep 600"));
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  int pid = 0;
  std::ifstream(dir.path() / "pid") >> pid;
  EXPECT_GT(pid, 0);
  EXPECT_TRUE(processStops(pid));
  EXPECT_TRUE(noChildLeft());
}

// A request that came before the wait began is not left waiting for the
// program: it is stopped at once.
TEST(ProgramRunner, AnEndRequestedBeforeTheWaitStopsTheProgram) {
  TempDir dir;
  EndSignals signals;
  PosixProgramRunner runner;
  recordEndRequest(SIGHUP);
  int status = -1;
  try {
    runner.run(script(dir, "sorter", "exec sleep 600"));
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 128 + SIGHUP);
  EXPECT_TRUE(noChildLeft());
}

}  // namespace
}  // namespace vocabolo::testing

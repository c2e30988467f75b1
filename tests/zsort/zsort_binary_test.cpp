// The installed zsort program itself: started as the report starts it, in the
// data directory with no arguments, its exit status and its error line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"
#include "tests/zsort/zsort_fixture.h"

// POSIX leaves the declaration of environ to the program. It is passed on so that the child gets
// the test's own environment.
extern char** environ;

namespace vocabolo::testing {
namespace {

struct Outcome {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string errors;
};

std::string zsortPath() {
  // An unset variable gives an empty path, which SetUp turns into a skipped test.
  const char* build = std::getenv("VOCABOLO_BUILD_DIR");
  return build == nullptr ? "" : std::string(build) + "/bin/zsort";
}

// Runs the program in the current directory with `arguments`, its standard
// error through a pipe.
Outcome runProgram(const std::string& path, const std::vector<std::string>& arguments = {}) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child writes its errors into the pipe and closes the reading end, which belongs to the
  // parent.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> words{path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must be complete before this loop: adding to
  // it later could move them. posix_spawn expects the null pointer at the end.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's writing end is closed next, before the reading starts. While it stayed open, read
  // would never report the end.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  Outcome outcome;
  char buffer[512];
  // Reads to the end before waiting for the child, because a child that fills the pipe would block
  // and never exit.
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    outcome.errors.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  // When the spawn failed there is no child to wait for, and the status stays -1.
  if (spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    outcome.status = WEXITSTATUS(status);
  }
  return outcome;
}

class ZsortProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = zsortPath();
    // A skip in SetUp keeps the test's body from running.
    if (path_.empty()) GTEST_SKIP() << "VOCABOLO_BUILD_DIR is not set; run the tests with ctest";
    ASSERT_TRUE(std::filesystem::exists(path_)) << path_;
  }
  std::string path_;
};

TEST_F(ZsortProgramTest, SortsTheJobAndExitsWithZero) {
  TempDir dir;
  dir.write("VOCABOLO.DAT", entryRecord("pear", "pera", "") + entryRecord("fig", "fico", "") +
                                deletedRecord() + entryRecord("lime", "limetta", ""));
  dir.write("ZSORTJOB.CMD", "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 20 \r\n");
  const Outcome outcome = runProgram(path_);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.errors, "");
  // The key is the 20 bytes at offset 20, the Italian word. The zero bytes of the deleted record 3
  // sort first, then fico (2), limetta (4) and pera (1).
  EXPECT_EQ(dir.read("SRTDLIST.FW3"), listBytes({3, 2, 4, 1}));
}

TEST_F(ZsortProgramTest, AFailureIsOneLineAndANonZeroExit) {
  TempDir dir;
  dir.write("SRTDLIST.FW3", listBytes({1}));
  const Outcome missing = runProgram(path_);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.errors, "zsort: opening ZSORTJOB.CMD: No such file or directory\n");

  dir.write("ZSORTJOB.CMD", "../VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 0 \r\n");
  const Outcome elsewhere = runProgram(path_);
  EXPECT_EQ(elsewhere.status, 1);
  EXPECT_EQ(elsewhere.errors,
            "zsort: ZSORTJOB.CMD line 1: entry file name \"../VOCABOLO.DAT\" is not a name in "
            "this directory\n");

  // The faulty job is still in place, yet the status is 2: the argument is refused before the job
  // is looked at.
  const Outcome withArgument = runProgram(path_, {"VOCABOLO.DAT"});
  EXPECT_EQ(withArgument.status, 2);
  EXPECT_TRUE(withArgument.errors.starts_with("zsort: takes no arguments")) << withArgument.errors;
  // The old list has come through all three failed runs.
  EXPECT_EQ(dir.read("SRTDLIST.FW3"), listBytes({1}));
}

}  // namespace
}  // namespace vocabolo::testing

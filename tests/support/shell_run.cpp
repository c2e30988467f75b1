/*
 * Runs a command through popen, gathers its output until the pipe closes, then takes its exit
 * status from pclose.
 */
#include "tests/support/shell_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace vocabolo::testing {

ShellRun runShell(const std::string& command) {
  ShellRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.out.append(buffer, got);
  }
  const int status = ::pclose(pipe);
  // The shell exits with 127 for a command it cannot find.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string programPath(const std::string& name) {
  const char* build = std::getenv("VOCABOLO_BUILD_DIR");
  if (build == nullptr) ADD_FAILURE() << "VOCABOLO_BUILD_DIR is not set";
  // The failure above does not end the function, so an unset directory falls back to the current
  // one.
  return std::string(build ? build : ".") + "/bin/" + name;
}

}  // namespace vocabolo::testing

// Shell commands run by the tests, and the built programs they name.
#pragma once

#include <string>

namespace vocabolo::testing {

// A shell command run to its end: its exit status (-1 when a signal ended
// it, or it could not be run) and what it printed on standard output.
// Standard error is not read.
struct ShellRun {
  int status = -1;
  std::string out;
};
ShellRun runShell(const std::string& command);

// The built program `name` (vocabolo-import, ...), for a shell command: under
// VOCABOLO_BUILD_DIR's bin/, a failure of the test where that is not set.
std::string programPath(const std::string& name);

}  // namespace vocabolo::testing

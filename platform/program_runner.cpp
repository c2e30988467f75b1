/*
 * Looks up a companion program and runs it as a child process. run takes its path as given, such
 * as one from findCompanion, and looks in no other place.
 */
#include "platform/program_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <utility>

#include "platform/child_process.h"
#include "platform/run_time_error.h"

extern char** environ;

namespace vocabolo {

PosixProgramRunner::PosixProgramRunner(ProgramPlaces places) : places_(std::move(places)) {}

std::optional<std::string> PosixProgramRunner::findCompanion(const std::string& name) {
  for (const std::string& path : places_.helperCandidates(name)) {
    struct stat status {};
    // A directory can pass the X_OK test as well, so the type is checked too; stat follows links,
    // so a link to a program counts.
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(path.c_str(), X_OK) == 0) {
      return path;
    }
  }
  return std::nullopt;
}

void PosixProgramRunner::run(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd) {
    // These opens take place in the child, on its own descriptors 0, 1 and 2; this process keeps
    // its streams.
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  // posix_spawn returns the error number itself, and the actions are destroyed before it is looked
  // at, so that the throw skips no cleanup.
  const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    throw RunTimeError(
        failed == ENOMEM || failed == EAGAIN ? err::kOutOfMemory : err::kArgumentRange,
        "starting " + path);
  }
  // A request to end the program while the sort runs stops the sort first.
  waitForChild({child, false});
}

}  // namespace vocabolo

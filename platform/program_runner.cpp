#include "platform/program_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>

#include "platform/child_process.h"
#include "platform/run_time_error.h"

extern char** environ;

namespace vocabolo {

namespace {

std::string ownDirectory() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  std::string own(path, static_cast<std::size_t>(length));
  const std::size_t slash = own.rfind('/');
  return slash == std::string::npos ? std::string() : own.substr(0, slash);
}

}  // namespace

std::optional<std::string> PosixProgramRunner::findCompanion(const std::string& name) {
  const std::string directory = ownDirectory();
  if (directory.empty()) return std::nullopt;
  const std::string path = directory + "/" + name;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      ::access(path.c_str(), X_OK) != 0) {
    return std::nullopt;
  }
  return path;
}

void PosixProgramRunner::run(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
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

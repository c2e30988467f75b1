#include "console/printer_port.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>

extern char** environ;

namespace vocabolo {

namespace {

// Writes to a pipe whose reader has gone would raise SIGPIPE and end the
// program; while a write runs the signal is held back, and one it raised is
// taken off again before it is let through, so the write just fails (EPIPE).
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipeOnly_);
    sigaddset(&pipeOnly_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly_, &previous_);
  }
  ~SigpipeHeld() {
    if (!alreadyPending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        timespec noWait{0, 0};
        sigtimedwait(&pipeOnly_, nullptr, &noWait);
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipeOnly_{};
  sigset_t previous_{};
  bool alreadyPending_ = false;
};

// Writes as much as the descriptor takes; returns how many bytes went.
std::size_t writeAll(int fd, std::string_view bytes) {
  SigpipeHeld held;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += static_cast<std::size_t>(put);
  }
  return done;
}

// A file or device, appended to, like paper that goes on from the last line.
// It is opened at the first write; after a failure the next write opens it again.
class FilePrinterPort : public PrinterPort {
 public:
  explicit FilePrinterPort(std::string path) : path_(std::move(path)) {}
  ~FilePrinterPort() override { closeFile(); }
  FilePrinterPort(const FilePrinterPort&) = delete;
  FilePrinterPort& operator=(const FilePrinterPort&) = delete;

  std::size_t write(std::string_view bytes) override {
    if (bytes.empty()) return 0;
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return 0;
    std::size_t done = writeAll(fd_, bytes);
    if (done < bytes.size()) closeFile();
    return done;
  }

  bool finish() override { return closeFile(); }

 private:
  bool closeFile() {
    if (fd_ < 0) return true;
    bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
  }

  std::string path_;
  int fd_ = -1;
};

// A print command run with /bin/sh -c: the bytes of a job go to its standard
// input. It starts at the job's first write; finish() ends its input, waits
// for it, and is false when it failed. Its own output goes to /dev/null so
// that it cannot write over the program's screen.
class CommandPrinterPort : public PrinterPort {
 public:
  explicit CommandPrinterPort(std::string command) : command_(std::move(command)) {}
  ~CommandPrinterPort() override { endCommand(); }
  CommandPrinterPort(const CommandPrinterPort&) = delete;
  CommandPrinterPort& operator=(const CommandPrinterPort&) = delete;

  std::size_t write(std::string_view bytes) override {
    if (bytes.empty()) return 0;
    if (input_ < 0 && !startCommand()) {
      lostBytes_ = true;
      return 0;
    }
    std::size_t done = writeAll(input_, bytes);
    // The command is gone (or broken): reap it, and start afresh next time.
    if (done < bytes.size()) {
      endCommand();
      lostBytes_ = true;
    }
    return done;
  }

  // A job whose command lost bytes has failed, unless a new command took
  // the rest (the program's retry).
  bool finish() override {
    bool succeeded = endCommand() && !lostBytes_;
    lostBytes_ = false;
    return succeeded;
  }

 private:
  bool startCommand() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char* argv[] = {shell, dashC, command_.data(), nullptr};
    int failed = posix_spawn(&child_, shell, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (failed != 0) {
      ::close(ends[1]);
      child_ = -1;
      return false;
    }
    input_ = ends[1];
    lostBytes_ = false;
    return true;
  }

  // Closes the command's input and waits for it; true when it succeeded or
  // none was running.
  bool endCommand() {
    if (child_ < 0) return true;
    ::close(input_);
    input_ = -1;
    int status = 0;
    pid_t reaped;
    do {
      reaped = ::waitpid(child_, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    child_ = -1;
    return reaped > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::string command_;
  pid_t child_ = -1;
  int input_ = -1;
  bool lostBytes_ = false;
};

}  // namespace

std::unique_ptr<PrinterPort> makePrinterPort(const std::string& setting) {
  if (setting.empty()) return std::make_unique<FilePrinterPort>(kDefaultPrinterFile);
  if (setting.front() == '|') return std::make_unique<CommandPrinterPort>(setting.substr(1));
  return std::make_unique<FilePrinterPort>(setting);
}

std::unique_ptr<PrinterPort> makePrinterPortFromEnvironment() {
  const char* setting = std::getenv(kPrinterSetting);
  return makePrinterPort(setting == nullptr ? std::string() : std::string(setting));
}

}  // namespace vocabolo

#include "console/print_command_port.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "console/printer_write.h"
#include "platform/child_process.h"
#include "platform/end_request.h"

extern char** environ;

namespace vocabolo {

namespace {

class CommandPrinterPort : public PrinterPort {
 public:
  CommandPrinterPort(std::string command, std::chrono::milliseconds timeout)
      : command_(std::move(command)), timeout_(timeout) {}
  // A command still running here belongs to a job that was never finished.
  ~CommandPrinterPort() override { abandonJob(); }
  CommandPrinterPort(const CommandPrinterPort&) = delete;
  CommandPrinterPort& operator=(const CommandPrinterPort&) = delete;

  std::size_t write(std::string_view bytes) override {
    if (bytes.empty()) return 0;
    if (child_.pid < 0 && !startCommand()) {
      lostBytes_ = true;
      return 0;
    }
    if (input_ < 0) {
      // Its input was ended by a finish that timed out: the job is over.
      failure_ = {err::kDeviceFault, "the print command's job has ended"};
      return 0;
    }
    const PrinterWrite sent = sendToPrinter(input_, bytes, timeout_);
    if (sent.ending) {
      abandonJob();
      endIfRequested();
    }
    if (sent.sent < bytes.size()) {
      if (sent.timedOut) {
        // Busy: it stays, and a retry sends it the rest.
        failure_ = {err::kDeviceTimeout,
                    "the print command took no bytes for " + timeoutText(timeout_)};
      } else {
        // Gone, or broken: the next job starts it afresh.
        failure_ = {err::kDeviceFault,
                    "writing to the print command: " + std::string(std::strerror(sent.error))};
        abandonJob();
        lostBytes_ = true;
      }
    }
    return sent.sent;
  }

  // Only into a command that runs already: one started now would be
  // stopped with the program at once.
  std::size_t writeNow(std::string_view bytes) override {
    if (bytes.empty() || input_ < 0) return 0;
    return sendToPrinter(input_, bytes, std::chrono::milliseconds(0)).sent;
  }

  // A job whose command lost bytes has failed, unless a new command took
  // the rest (the program's retry).
  bool finish() override {
    if (child_.pid < 0) {
      const bool succeeded = !lostBytes_;
      lostBytes_ = false;
      if (!succeeded) failure_ = {err::kDeviceFault, "the print command failed"};
      return succeeded;
    }
    closeInput();
    std::optional<int> status;
    try {
      status = waitForChild(child_, ChildClock::now() + timeout_);
    } catch (...) {
      child_ = {};  // an end was requested: the wait stopped and reaped it
      throw;
    }
    if (!status) {
      failure_ = {err::kDeviceTimeout,
                  "the print command had not ended " + timeoutText(timeout_) + " after its job"};
      return false;
    }
    child_ = {};
    const bool succeeded = WIFEXITED(*status) && WEXITSTATUS(*status) == 0 && !lostBytes_;
    lostBytes_ = false;
    if (!succeeded) failure_ = {err::kDeviceFault, "the print command failed"};
    return succeeded;
  }

  PrinterFailure lastFailure() const override { return failure_; }

  void abandonJob() override {
    closeInput();
    if (child_.pid >= 0) stopChild(child_);
    child_ = {};
    lostBytes_ = false;
  }

 private:
  bool startCommand() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
      failure_ = {err::kDeviceFault, "no pipe for the print command"};
      return false;
    }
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
    // A group of its own, so that whatever the shell starts is stopped with it.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char* argv[] = {shell, dashC, command_.data(), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (failed != 0) {
      ::close(ends[1]);
      failure_ = {err::kDeviceFault,
                  "starting the print command: " + std::string(std::strerror(failed))};
      return false;
    }
    // Only our end waits without blocking; the command reads as it likes.
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    child_ = {pid, true};
    input_ = ends[1];
    hold_.emplace();  // the job's input is open
    lostBytes_ = false;
    return true;
  }

  void closeInput() {
    if (input_ < 0) return;
    ::close(input_);
    input_ = -1;
    hold_.reset();
  }

  std::string command_;
  std::chrono::milliseconds timeout_;
  ChildToStop child_;
  int input_ = -1;
  std::optional<SigpipeHold> hold_;  // while input_ is open
  bool lostBytes_ = false;
  PrinterFailure failure_;
};

}  // namespace

std::unique_ptr<PrinterPort> makePrintCommandPort(std::string command,
                                                  std::chrono::milliseconds timeout) {
  return std::make_unique<CommandPrinterPort>(std::move(command), timeout);
}

}  // namespace vocabolo

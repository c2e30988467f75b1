#include "platform/child_process.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/clock.h"
#include "platform/end_request.h"

namespace vocabolo {

namespace {

constexpr auto kGrace = std::chrono::milliseconds(1000);
// Where the system gives no descriptor for a child (a kernel before 5.3, or
// none left to give), the wait looks at the child this often instead.
constexpr auto kLookWithoutDescriptor = std::chrono::milliseconds(5);

// The child has ended; it stays a zombie, its pid (and so its group's id)
// still taken, until it is reaped.
bool hasEnded(pid_t pid) {
  siginfo_t info{};
  for (;;) {
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
      return info.si_pid == pid;
    }
    if (errno != EINTR) return true;  // no such child: nothing to wait for
  }
}

int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

void signalChild(const ChildToStop& child, int signalNumber) {
  ::kill(child.ownGroup ? -child.pid : child.pid, signalNumber);
}

// The end signals held back while it lives: one that comes between a look
// at the end request and the wait after it is kept for the wait, which lets
// it in, so that no request waits for the child.
class EndSignalsHeld {
 public:
  EndSignalsHeld() {
    sigset_t endSignals;
    sigemptyset(&endSignals);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&endSignals, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &endSignals, &before_);
  }
  ~EndSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

  // The signals as they were held before: the wait's own.
  const sigset_t* forTheWait() const { return &before_; }

 private:
  sigset_t before_;
};

// A child's end, as a descriptor that becomes readable when it ends.
class ChildEnd {
 public:
  // Asked of the kernel directly: the C library's own declaration of the
  // call is not there for C++ in every version.
  explicit ChildEnd(pid_t pid) : fd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {}
  ~ChildEnd() {
    if (fd_ >= 0) ::close(fd_);
  }
  ChildEnd(const ChildEnd&) = delete;
  ChildEnd& operator=(const ChildEnd&) = delete;

  // Blocks until the child ends, `until` comes or a signal that `signals`
  // lets in (the thread's own when null) is handled; the caller looks again
  // at what it waits for.
  void wait(std::optional<ChildClock::time_point> until, const sigset_t* signals) const {
    std::optional<ChildClock::duration> left;
    if (until) left = std::max(*until - ChildClock::now(), ChildClock::duration::zero());
    if (fd_ < 0)
      left = std::min<ChildClock::duration>(left.value_or(kLookWithoutDescriptor),
                                            kLookWithoutDescriptor);
    const timespec timeout = left ? timespecOf(*left) : timespec{};
    pollfd ended{fd_, POLLIN, 0};
    // An interruption or a failure alike sends the caller back to look.
    ::ppoll(fd_ >= 0 ? &ended : nullptr, fd_ >= 0 ? 1 : 0, left ? &timeout : nullptr, signals);
  }

 private:
  int fd_;
};

}  // namespace

void sleepUnlessEnding(std::chrono::milliseconds slice) {
  endIfRequested();
  std::this_thread::sleep_for(slice);
  endIfRequested();
}

std::optional<int> waitForChild(const ChildToStop& child,
                                std::optional<ChildClock::time_point> deadline) {
  const EndSignalsHeld held;
  const ChildEnd end(child.pid);
  for (;;) {
    if (hasEnded(child.pid)) return reap(child.pid);
    if (endRequested() != 0) {
      stopChild(child);
      endIfRequested();
    }
    if (deadline && ChildClock::now() >= *deadline) return std::nullopt;
    end.wait(deadline, held.forTheWait());
  }
}

void stopChild(const ChildToStop& child) {
  if (child.pid <= 0) return;
  signalChild(child, SIGTERM);
  const ChildEnd end(child.pid);
  const auto until = ChildClock::now() + kGrace;
  while (!hasEnded(child.pid) && ChildClock::now() < until) end.wait(until, nullptr);
  // The whole group, even when its leader has gone: what it started may
  // still be there. The leader is not yet reaped, so the group's id is
  // still its own.
  signalChild(child, SIGKILL);
  reap(child.pid);
}

}  // namespace vocabolo

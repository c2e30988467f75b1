#include "platform/child_process.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/end_request.h"

namespace vocabolo {

namespace {

constexpr auto kFirstSlice = std::chrono::milliseconds(1);
constexpr auto kLongestSlice = std::chrono::milliseconds(20);
constexpr auto kGrace = std::chrono::milliseconds(1000);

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

}  // namespace

void sleepUnlessEnding(std::chrono::milliseconds slice) {
  endIfRequested();
  std::this_thread::sleep_for(slice);
  endIfRequested();
}

std::optional<int> waitForChild(const ChildToStop& child,
                                std::optional<ChildClock::time_point> deadline) {
  auto slice = kFirstSlice;
  for (;;) {
    if (hasEnded(child.pid)) return reap(child.pid);
    if (endRequested() != 0) {
      stopChild(child);
      endIfRequested();
    }
    const auto now = ChildClock::now();
    if (deadline && now >= *deadline) return std::nullopt;
    auto wait = slice;
    if (deadline) {
      wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now) +
                                kFirstSlice);
    }
    std::this_thread::sleep_for(wait);
    slice = std::min(slice * 2, kLongestSlice);
  }
}

void stopChild(const ChildToStop& child) {
  if (child.pid <= 0) return;
  signalChild(child, SIGTERM);
  const auto until = ChildClock::now() + kGrace;
  while (!hasEnded(child.pid) && ChildClock::now() < until) {
    std::this_thread::sleep_for(kFirstSlice * 5);
  }
  // The whole group, even when its leader has gone: what it started may
  // still be there. The leader is not yet reaped, so the group's id is
  // still its own.
  signalChild(child, SIGKILL);
  reap(child.pid);
}

}  // namespace vocabolo

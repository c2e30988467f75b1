// Waiting for a program the program started (the sort program, a print
// command) without ever waiting past a request to end: the wait blocks on
// the child itself (a descriptor the system makes readable when it ends)
// with the end signals let in only for the wait, so that an end request
// (platform/end_request.h), whenever it comes, cuts the wait short; then it
// stops the child, reaps it and ends the program (ProgramEnd). No child is
// left behind, running or as a zombie.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace vocabolo {

using ChildClock = std::chrono::steady_clock;

struct ChildToStop {
  pid_t pid = -1;
  // The child leads a process group of its own (a shell and what it runs),
  // which is stopped as a whole.
  bool ownGroup = false;
};

// Waits until the child ends and returns its wait status; with a deadline,
// nothing when it is still running then (it is left running).
std::optional<int> waitForChild(const ChildToStop& child,
                                std::optional<ChildClock::time_point> deadline = std::nullopt);

// Stops the child: SIGTERM, then SIGKILL if it is still there after a short
// grace, and reaps it.
void stopChild(const ChildToStop& child);

// Sleeps for about `slice` unless an end has been requested; then it ends
// the program (ProgramEnd) at once.
void sleepUnlessEnding(std::chrono::milliseconds slice);

}  // namespace vocabolo

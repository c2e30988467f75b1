// For tests of the program's waits: while an EndSignals lives, SIGINT,
// SIGTERM and SIGHUP only record a request to end, as they do while the
// terminal is in use, and `sendAfter` has one sent to the test's thread a
// moment later, while it waits.
#pragma once

#include <pthread.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace vocabolo::testing {

class EndSignals {
 public:
  EndSignals();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  void sendAfter(int signalNumber,
                 std::chrono::milliseconds delay = std::chrono::milliseconds(150));

 private:
  struct sigaction previous_[3]{};
  pthread_t waiter_;
  std::thread sender_;
};

// Whether a process of that id is still running (a zombie that its parent
// has not reaped yet is not).
bool processRunning(int pid);
// The process has stopped running, or stops within two seconds: a process
// that is not our child (a print command's own child) dies a moment after
// its group is signalled, and nobody can wait for it.
bool processStops(int pid);
// This process has no child, running or unreaped.
bool noChildLeft();

}  // namespace vocabolo::testing

// The locks the kernel lists in /proc/locks, for tests that wait until a
// process holds or waits for a lock: an event every Linux kernel shows the
// same way. A line is "1: OFDLCK ADVISORY  WRITE -1 fe:00:1234 1099511627777
// 1099511627777", or "1: -> FLOCK ..." for a waiter under the lock it waits
// behind.
#pragma once

#include <functional>
#include <string>

namespace vocabolo::testing {

struct LockLine {
  const char* kind;    // "OFDLCK", "FLOCK"
  const char* access;  // "READ", "WRITE"
  bool waiting;        // a waiter's line
  long long start;     // a byte-range lock's first byte; -1 for a flock
};

// Whether a line of `line`'s kind stands for the file at `path` now.
bool lockListed(const std::string& path, const LockLine& line);

// Waits until it does, or until `orElse` says the wait is over (what it
// waits for will not come).
void waitForLock(const std::string& path, const LockLine& line,
                 const std::function<bool()>& orElse = {});

}  // namespace vocabolo::testing

// Byte-range locks of an open file (the system's open file description
// locks, F_OFD_*), each one byte far beyond the file's end, flocks, and the
// waits for them. A wait blocks in the kernel (F_OFD_SETLKW), which hands the lock
// over the moment its holders let go; it ends at a deadline, which a timer
// of the waiting thread's own marks by interrupting the wait, and at once
// when SIGINT, SIGTERM or SIGHUP has been recorded as a request to end
// (platform/end_request.h), by throwing ProgramEnd.
#pragma once

#include <sys/types.h>

#include <chrono>

namespace vocabolo {

enum class RangeLock {
  Held,
  // Another holds the byte in a way that does not go with this lock.
  Busy,
  // The system gives no such lock here (a file system without locks).
  Unavailable,
};

// F_RDLCK or F_WRLCK on `byte` of `fd`, at once or not at all.
RangeLock tryRangeLock(int fd, short type, off_t byte);

// F_RDLCK or F_WRLCK on `byte` of `fd`, waited for until `deadline`; Busy
// when it passed first.
RangeLock waitForRangeLock(int fd, short type, off_t byte,
                           std::chrono::steady_clock::time_point deadline);

// Lets go of this descriptor's lock on `byte`, if it holds one.
void releaseRangeLock(int fd, off_t byte);

// A flock (LOCK_SH or LOCK_EX) of the whole file, waited for until
// `deadline` in the same way.
RangeLock waitForFlock(int fd, int operation, std::chrono::steady_clock::time_point deadline);

}  // namespace vocabolo

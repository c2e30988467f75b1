#include "platform/lock_wait.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "platform/end_request.h"

namespace vocabolo {

namespace {

// Should the timer fire before the wait has begun (the thread held up
// between arming it and blocking), it fires again this soon after, and
// again, until the wait sees it.
constexpr std::chrono::milliseconds kRefire{10};

struct flock rangeOf(short type, off_t byte) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  return lock;
}

RangeLock failed(int error) {
  return error == EAGAIN || error == EACCES ? RangeLock::Busy : RangeLock::Unavailable;
}

void interrupted(int) {}

// A timer's time: at least a nanosecond, which a zero would disarm.
timespec timerTimeOf(std::chrono::nanoseconds span) {
  return timespecOf(std::max(span, std::chrono::nanoseconds{1}));
}

// The timer's signal does nothing but cut a blocked call short (no
// SA_RESTART). It is set once for the process and stays, so that waits in
// several threads at once never take it from one another.
bool timerSignalSet() {
  static const bool set = [] {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = interrupted;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGRTMIN, &action, nullptr) == 0;
  }();
  return set;
}

// The timer whose wait an end request wakes (see wakeForEndRequest), set
// by the wait that claimed it.
std::atomic<bool> gWakeClaimed{false};
timer_t gWokenTimer{};

// For the end signals' handler: the timer fires now, and every kRefire
// after, so that the wait is cut short even when the signal came between
// its look at the request and its blocking. timer_settime is
// async-signal-safe.
void wakeForEndRequest() noexcept {
  itimerspec now{};
  now.it_value = timerTimeOf(std::chrono::nanoseconds{0});
  now.it_interval = timerTimeOf(kRefire);
  ::timer_settime(gWokenTimer, 0, &now, nullptr);
}

// A timer of the calling thread's own that interrupts its blocked system
// call at the deadline, and again every kRefire after; and at once when an
// end is requested, for the first wait that takes the end request's wake.
// The thread's signal mask is as it was once it goes.
class DeadlineTimer {
 public:
  explicit DeadlineTimer(std::chrono::steady_clock::time_point deadline) {
    if (!timerSignalSet()) return;
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, SIGRTMIN);
    struct sigevent event;
    std::memset(&event, 0, sizeof event);
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGRTMIN;
    event._sigev_un._tid = ::gettid();
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) return;
    ::pthread_sigmask(SIG_UNBLOCK, &wake, &mask_);
    armed_ = true;
    itimerspec when{};
    when.it_value = timerTimeOf(deadline - std::chrono::steady_clock::now());
    when.it_interval = timerTimeOf(kRefire);
    ::timer_settime(timer_, 0, &when, nullptr);
    if (!gWakeClaimed.exchange(true)) {
      gWokenTimer = timer_;
      woken_ = takeEndRequestWake(wakeForEndRequest);
      if (!woken_) gWakeClaimed = false;
    }
  }
  ~DeadlineTimer() {
    if (!armed_) return;
    if (woken_) {
      releaseEndRequestWake();
      gWakeClaimed = false;
    }
    ::timer_delete(timer_);
    ::pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
  }
  DeadlineTimer(const DeadlineTimer&) = delete;
  DeadlineTimer& operator=(const DeadlineTimer&) = delete;
  // False when the system gave no timer: the wait cannot be bounded.
  bool armed() const { return armed_; }

 private:
  sigset_t mask_{};
  timer_t timer_{};
  bool armed_ = false;
  bool woken_ = false;  // an end request wakes this wait
};

}  // namespace

RangeLock tryRangeLock(int fd, short type, off_t byte) {
  struct flock lock = rangeOf(type, byte);
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno != EINTR) return failed(errno);
  }
  return RangeLock::Held;
}

// Waits with `take`, a blocking call that is tried first without blocking
// by `tryNow`, until it holds the lock or the deadline passes.
template <class Try, class Take>
RangeLock waitUntil(std::chrono::steady_clock::time_point deadline, Try tryNow, Take take) {
  const RangeLock now = tryNow();
  if (now != RangeLock::Busy || std::chrono::steady_clock::now() >= deadline) return now;
  const DeadlineTimer timer(deadline);
  if (!timer.armed()) return RangeLock::Busy;
  // Looked at once the wake is set: a request that comes after it wakes
  // the blocking below.
  endIfRequested();
  while (take() != 0) {
    if (errno != EINTR) return failed(errno);
    endIfRequested();
    if (std::chrono::steady_clock::now() >= deadline) return RangeLock::Busy;
  }
  return RangeLock::Held;
}

RangeLock waitForRangeLock(int fd, short type, off_t byte,
                           std::chrono::steady_clock::time_point deadline) {
  struct flock lock = rangeOf(type, byte);
  return waitUntil(
      deadline, [&] { return tryRangeLock(fd, type, byte); },
      [&] { return ::fcntl(fd, F_OFD_SETLKW, &lock); });
}

RangeLock waitForFlock(int fd, int operation, std::chrono::steady_clock::time_point deadline) {
  const auto tryNow = [&] {
    while (::flock(fd, operation | LOCK_NB) != 0) {
      if (errno != EINTR) return errno == EWOULDBLOCK ? RangeLock::Busy : RangeLock::Unavailable;
    }
    return RangeLock::Held;
  };
  return waitUntil(deadline, tryNow, [&] { return ::flock(fd, operation); });
}

void releaseRangeLock(int fd, off_t byte) {
  struct flock lock = rangeOf(F_UNLCK, byte);
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0 && errno == EINTR) {
  }
}

}  // namespace vocabolo

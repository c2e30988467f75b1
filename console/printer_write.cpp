/*
 * Sends bytes to a descriptor in a loop of writes and short polls, and keeps SIGPIPE blocked
 * around a print job. sendToPrinter reports how far it got and what stopped it, and leaves the
 * port to word the failure or end the program. The holds share a count and two flags: the first
 * hold records the earlier signal state, and the last one restores it.
 */
#include "console/printer_write.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/end_request.h"

namespace vocabolo {

namespace {

using Clock = std::chrono::steady_clock;

// The holds alive now, and what stood before the first of them.
int gHolds = 0;
bool gBlockedBefore = false;
bool gPendingBefore = false;

sigset_t pipeOnly() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  return set;
}

}  // namespace

SigpipeHold::SigpipeHold() {
  if (gHolds++ > 0) return;
  const sigset_t pipe = pipeOnly();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipe, &previous);
  gBlockedBefore = sigismember(&previous, SIGPIPE) == 1;
  sigset_t pending;
  sigpending(&pending);
  gPendingBefore = sigismember(&pending, SIGPIPE) == 1;
}

SigpipeHold::~SigpipeHold() {
  if (--gHolds > 0) return;
  const sigset_t pipe = pipeOnly();
  // A pending SIGPIPE is not counted, so one from before the first hold would be lost if it were
  // taken here.
  if (!gPendingBefore) {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1) {
      timespec noWait{0, 0};
      // Takes the signal without waiting. This must come before the unblocking below, which would
      // otherwise deliver it.
      sigtimedwait(&pipe, nullptr, &noWait);
    }
  }
  if (!gBlockedBefore) pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
}

std::string timeoutText(std::chrono::milliseconds timeout) {
  const long ms = static_cast<long>(timeout.count());
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    // Adding 1000 keeps the leading zeros: 50 ms gives "1050", then "050", then "05", so 20050 ms
    // reads "20.05 seconds".
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + (ms == 1000 ? " second" : " seconds");
}

PrinterWrite sendToPrinter(int fd, std::string_view bytes, std::chrono::milliseconds timeout) {
  PrinterWrite result;
  auto lastProgress = Clock::now();
  while (result.sent < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + result.sent, bytes.size() - result.sent);
    if (put > 0) {
      result.sent += static_cast<std::size_t>(put);
      lastProgress = Clock::now();
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Busy: wait for room, a slice at a time, unless the program is to end.
      if (endRequested() != 0) {
        result.ending = true;
        return result;
      }
      // Counted from the last byte taken, so a slow destination may need longer than the timeout
      // in total.
      const auto waited = Clock::now() - lastProgress;
      if (waited >= timeout) {
        result.timedOut = true;
        return result;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(timeout - waited);
      // The poll's result is not needed, as the next write shows the state. At least 1 ms is asked
      // for, since a rest below 1 ms rounds to 0 and would make the loop spin.
      pollfd room{fd, POLLOUT, 0};
      ::poll(&room, 1,
             static_cast<int>(std::max<long>(1, std::min(left, kPrinterWaitSlice).count())));
      continue;
    }
    result.error = put < 0 ? errno : EIO;
    return result;
  }
  return result;
}

}  // namespace vocabolo

// The printer ports' one way of sending bytes: as many as the destination
// takes, waiting for it while it is busy, but never longer than the printer
// timeout without progress, and never past a request to end the program.
// A destination whose reader has gone fails the write (EPIPE) instead of
// raising SIGPIPE, which would end the program: a port holds SIGPIPE back
// for as long as it has a destination open (a print job), so that the
// signal mask is set once a job, not at every write.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace vocabolo {

// While one lives, SIGPIPE is held back; one that a write raised meanwhile
// is taken off again before the signal is let through, so such a write just
// fails with EPIPE. A SIGPIPE held back or pending before the first of them
// is left so. Holds may overlap (two ports, each with a job): the mask
// changes with the first and the last of them. For the program's one thread.
class SigpipeHold {
 public:
  SigpipeHold();
  ~SigpipeHold();
  SigpipeHold(const SigpipeHold&) = delete;
  SigpipeHold& operator=(const SigpipeHold&) = delete;
};

struct PrinterWrite {
  std::size_t sent = 0;
  int error = 0;          // errno of a failed write, 0 when none failed
  bool timedOut = false;  // nothing went for the whole timeout
  bool ending = false;    // an end of the program was requested meanwhile
};

// `fd` must not block (O_NONBLOCK); for a regular file that changes nothing.
// The caller holds a SigpipeHold. A timeout of 0 sends what the destination
// takes at once and waits for nothing. A request to end the program stops
// a wait, not a write: what goes without waiting is still sent.
PrinterWrite sendToPrinter(int fd, std::string_view bytes, std::chrono::milliseconds timeout);

// "20 seconds", "0.25 seconds": the timeout in the words of a failure's detail.
std::string timeoutText(std::chrono::milliseconds timeout);

// Short enough that a request to end is seen at once, long enough to cost
// nothing while the printer is busy.
inline constexpr std::chrono::milliseconds kPrinterWaitSlice{50};

}  // namespace vocabolo

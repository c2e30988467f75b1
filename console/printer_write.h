// The printer ports' one way of sending bytes: as many as the destination
// takes, waiting for it while it is busy, but never longer than the printer
// timeout without progress, and never past a request to end the program.
// A destination whose reader has gone fails the write (EPIPE) instead of
// raising SIGPIPE, which would end the program.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace vocabolo {

struct PrinterWrite {
  std::size_t sent = 0;
  int error = 0;          // errno of a failed write, 0 when none failed
  bool timedOut = false;  // nothing went for the whole timeout
  bool ending = false;    // an end of the program was requested meanwhile
};

// `fd` must not block (O_NONBLOCK); for a regular file that changes nothing.
PrinterWrite sendToPrinter(int fd, std::string_view bytes, std::chrono::milliseconds timeout);

// "20 seconds", "0.25 seconds": the timeout in the words of a failure's detail.
std::string timeoutText(std::chrono::milliseconds timeout);

// Short enough that a request to end is seen at once, long enough to cost
// nothing while the printer is busy.
inline constexpr std::chrono::milliseconds kPrinterWaitSlice{50};

}  // namespace vocabolo

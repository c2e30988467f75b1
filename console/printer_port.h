// Where the printer's bytes go. By default they are appended to "LPT1.TXT" in
// the current directory, like paper that goes on from the last line;
// VOCABOLO_PRINTER names another file or device, or "|command" to pipe the
// bytes to a print command such as lp.
//
// No wait at the printer is longer than the printer timeout: a destination
// that takes no bytes for that long (a FIFO nobody reads, a device that stays
// busy, a command that stops reading) or a print command that has not ended
// that long after its job is a device timeout (code 24), as an old printer's
// busy wait ended. A request to end the program (SIGINT, SIGTERM, SIGHUP)
// ends any wait at once, a running print command stopped first.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/run_time_error.h"

namespace vocabolo {

inline constexpr const char* kDefaultPrinterFile = "LPT1.TXT";
inline constexpr const char* kPrinterSetting = "VOCABOLO_PRINTER";
// About as long as a PC's parallel-port busy wait lasted before the BIOS
// gave up with a time-out.
inline constexpr std::chrono::milliseconds kPrinterTimeout{20'000};

// Why the printer last failed: the code and what happened.
struct PrinterFailure {
  int code = err::kDeviceFault;
  std::string detail = "the printer failed";
};

// A job is the writes from the first after the port is made, finished or
// abandoned up to the next finish or abandonJob.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends the bytes; returns how many reached the printer. Fewer than all
  // means the printer failed (the caller reports it and may send the rest again).
  virtual std::size_t write(std::string_view bytes) = 0;
  // Sends what the printer takes at once, waiting for nothing and throwing
  // nothing: for the program's last moment, when it ends in the middle of a
  // printout and no question can be asked any more. Returns how many went.
  virtual std::size_t writeNow(std::string_view bytes) { return write(bytes); }
  // Ends a print job (a print command then prints); false when it failed.
  virtual bool finish() = 0;
  // After a short write or a failed finish: why.
  virtual PrinterFailure lastFailure() const { return {}; }
  // The job under way is given up (the user aborted after a failure): a
  // print command still running is stopped and reaped.
  virtual void abandonJob() {}
};

// The port for a setting: "" for the default file, a path, or "|command".
std::unique_ptr<PrinterPort> makePrinterPort(const std::string& setting,
                                             std::chrono::milliseconds timeout = kPrinterTimeout);

// The port the environment asks for.
std::unique_ptr<PrinterPort> makePrinterPortFromEnvironment(
    std::chrono::milliseconds timeout = kPrinterTimeout);

}  // namespace vocabolo

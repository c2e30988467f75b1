#include "console/printer_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "console/print_command_port.h"
#include "console/printer_write.h"
#include "platform/child_process.h"
#include "platform/end_request.h"

namespace vocabolo {

namespace {

using Clock = std::chrono::steady_clock;

bool isFifo(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// A file or device, appended to, like paper that goes on from the last line.
// It is opened at the first write; after a failure the next write opens it
// again. A FIFO that nobody reads yet is a printer that is not ready: the
// open waits for a reader as long as the printer timeout.
class FilePrinterPort : public PrinterPort {
 public:
  FilePrinterPort(std::string path, std::chrono::milliseconds timeout)
      : path_(std::move(path)), timeout_(timeout) {}
  ~FilePrinterPort() override { closeFile(); }
  FilePrinterPort(const FilePrinterPort&) = delete;
  FilePrinterPort& operator=(const FilePrinterPort&) = delete;

  std::size_t write(std::string_view bytes) override {
    if (bytes.empty()) return 0;
    if (fd_ < 0 && !openFile(timeout_)) return 0;
    const PrinterWrite sent = sendToPrinter(fd_, bytes, timeout_);
    if (sent.ending) endIfRequested();
    if (sent.sent < bytes.size()) {
      if (sent.timedOut) {
        failure_ = {err::kDeviceTimeout, path_ + " took no bytes for " + timeoutText(timeout_)};
      } else {
        failure_ = {err::kDeviceFault, "writing " + path_ + ": " + std::strerror(sent.error)};
      }
      closeFile();
    }
    return sent.sent;
  }

  std::size_t writeNow(std::string_view bytes) override {
    if (bytes.empty() || (fd_ < 0 && !openFile(std::chrono::milliseconds(0)))) return 0;
    return sendToPrinter(fd_, bytes, std::chrono::milliseconds(0)).sent;
  }

  bool finish() override {
    if (closeFile()) return true;
    failure_ = {err::kDeviceFault, "closing " + path_ + ": " + std::strerror(errno)};
    return false;
  }

  PrinterFailure lastFailure() const override { return failure_; }
  void abandonJob() override { closeFile(); }

 private:
  // Waits for a FIFO's reader as long as `wait`; a request to end the
  // program ends the wait.
  bool openFile(std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    for (;;) {
      fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                   0644);
      if (fd_ >= 0) {
        hold_.emplace();  // the job begins
        return true;
      }
      const int error = errno;
      if (error == EINTR) continue;
      const bool waitingForReader = error == ENXIO && isFifo(path_);
      if (waitingForReader && Clock::now() < deadline) {
        endIfRequested();
        sleepUnlessEnding(kPrinterWaitSlice);
        continue;
      }
      if (waitingForReader) {
        failure_ = {err::kDeviceTimeout, path_ + " had no reader for " + timeoutText(wait)};
      } else {
        failure_ = {err::kDeviceFault, "opening " + path_ + ": " + std::strerror(error)};
      }
      return false;
    }
  }

  bool closeFile() {
    if (fd_ < 0) return true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    hold_.reset();
    return closed;
  }

  std::string path_;
  std::chrono::milliseconds timeout_;
  int fd_ = -1;
  std::optional<SigpipeHold> hold_;  // while the destination is open
  PrinterFailure failure_;
};

}  // namespace

std::unique_ptr<PrinterPort> makePrinterPort(const std::string& setting,
                                             std::chrono::milliseconds timeout) {
  if (setting.empty()) return std::make_unique<FilePrinterPort>(kDefaultPrinterFile, timeout);
  if (setting.front() == '|') return makePrintCommandPort(setting.substr(1), timeout);
  return std::make_unique<FilePrinterPort>(setting, timeout);
}

std::unique_ptr<PrinterPort> makePrinterPortFromEnvironment(std::chrono::milliseconds timeout) {
  const char* setting = std::getenv(kPrinterSetting);
  return makePrinterPort(setting == nullptr ? std::string() : std::string(setting), timeout);
}

}  // namespace vocabolo

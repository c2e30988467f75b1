#include "console/pdf_printer_port.h"

#include <sys/stat.h>

#include <utility>

#include "console/pdf_job_files.h"
#include "console/pdf_rendering.h"
#include "console/print_command_port.h"
#include "console/printed_sheets.h"
#include "console/printer_setting.h"

namespace vocabolo {

namespace {

bool isDeviceOrFifo(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 &&
         (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode));
}

std::unique_ptr<PrinterPort> destinationFor(const std::string& setting,
                                            std::chrono::milliseconds timeout) {
  if (!setting.empty() && setting.front() == '|') {
    return makePrintCommandPort(setting.substr(1), timeout);
  }
  const std::string path = setting.empty() ? std::string(kDefaultPrinterFile) : setting;
  if (isDeviceOrFifo(path)) return makePrinterPort(path, timeout);
  return makeJobFilesPort(path);
}

class PdfPrinterPort : public PrinterPort {
 public:
  PdfPrinterPort(std::unique_ptr<PrinterPort> destination, PrinterCharset charset, Paper paper)
      : destination_(std::move(destination)), charset_(charset), paper_(std::move(paper)) {}

  // The job's bytes stay here until it ends: they always reach this printer.
  std::size_t write(std::string_view bytes) override {
    job_ += bytes;
    return bytes.size();
  }

  bool finish() override {
    if (job_.empty()) return true;
    if (pdf_.empty()) {
      RenderedPdf rendered = renderSheetsAsPdf(layOutOnSheets(job_, charset_), paper_);
      if (rendered.bytes.empty()) {
        failure_ = {err::kDeviceFault, rendered.failure};
        return false;
      }
      pdf_ = std::move(rendered.bytes);
    }
    if (sent_ < pdf_.size()) {
      sent_ += destination_->write(std::string_view(pdf_).substr(sent_));
      if (sent_ < pdf_.size()) return failed();
    }
    if (!destination_->finish()) return failed();
    job_.clear();
    pdf_.clear();
    sent_ = 0;
    return true;
  }

  PrinterFailure lastFailure() const override { return failure_; }

  void abandonJob() override {
    destination_->abandonJob();
    job_.clear();
    pdf_.clear();
    sent_ = 0;
  }

 private:
  // A destination that timed out still holds what it took (a print command
  // that is busy, or has not ended yet); after any other failure it has
  // lost the job, and a retry sends the PDF whole.
  bool failed() {
    failure_ = destination_->lastFailure();
    if (failure_.code != err::kDeviceTimeout) {
      destination_->abandonJob();
      sent_ = 0;
    }
    return false;
  }

  std::unique_ptr<PrinterPort> destination_;
  PrinterCharset charset_;
  Paper paper_;
  std::string job_;       // the printer stream of the job under way
  std::string pdf_;       // the job rendered, once it has ended
  std::size_t sent_ = 0;  // of pdf_, to the destination
  PrinterFailure failure_;
};

}  // namespace

std::unique_ptr<PrinterPort> makePdfPrinterPort(const std::string& setting, PrinterCharset charset,
                                                Paper paper, std::chrono::milliseconds timeout) {
  return std::make_unique<PdfPrinterPort>(destinationFor(setting, timeout), charset,
                                          std::move(paper));
}

std::unique_ptr<PrinterPort> makePdfPrinterPortFromEnvironment(PrinterCharset charset, Paper paper,
                                                               std::chrono::milliseconds timeout) {
  return makePdfPrinterPort(std::string(settingValue(kPrinterSetting)), charset, std::move(paper),
                            timeout);
}

}  // namespace vocabolo

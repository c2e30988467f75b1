// Where the printer's bytes go. By default they are appended to "LPT1.TXT" in
// the current directory, like paper that goes on from the last line;
// VOCABOLO_PRINTER names another file or device, or "|command" to pipe the
// bytes to a print command such as lp.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vocabolo {

inline constexpr const char* kDefaultPrinterFile = "LPT1.TXT";
inline constexpr const char* kPrinterSetting = "VOCABOLO_PRINTER";

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends the bytes; returns how many reached the printer. Fewer than all
  // means the printer failed (the caller reports it and may send the rest again).
  virtual std::size_t write(std::string_view bytes) = 0;
  // Ends a print job (a print command then prints); false when it failed.
  virtual bool finish() = 0;
};

// The port for a setting: "" for the default file, a path, or "|command".
std::unique_ptr<PrinterPort> makePrinterPort(const std::string& setting);

// The port the environment asks for.
std::unique_ptr<PrinterPort> makePrinterPortFromEnvironment();

}  // namespace vocabolo

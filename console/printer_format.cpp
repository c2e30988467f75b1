#include "console/printer_format.h"

#include "console/printer_setting.h"

namespace vocabolo {

std::optional<PrinterFormat> parsePrinterFormat(std::string_view setting) {
  if (setting.empty() || sameLetters(setting, "text")) return PrinterFormat::Text;
  if (sameLetters(setting, "pdf")) return PrinterFormat::Pdf;
  return std::nullopt;
}

PrinterFormatChoice printerFormatFromEnvironment() {
  const std::string_view value = settingValue(kPrinterFormatSetting);
  PrinterFormatChoice choice{parsePrinterFormat(value), {}};
  if (!choice.format) {
    choice.refusal =
        settingRefusal(kPrinterFormatSetting, value, "printer format", "text (the default) or pdf");
  }
  return choice;
}

}  // namespace vocabolo

/*
 * Turns the printer format setting into a PrinterFormat, from a given text or from the
 * environment.
 */
#include "console/printer_format.h"

namespace vocabolo {

std::optional<PrinterFormat> parsePrinterFormat(std::string_view setting) {
  if (setting.empty() || sameIgnoringCase(setting, "text")) return PrinterFormat::Text;
  if (sameIgnoringCase(setting, "pdf")) return PrinterFormat::Pdf;
  // No fallback to text here, so a misspelt value can be told from an empty one.
  return std::nullopt;
}

SettingChoice<PrinterFormat> printerFormatFromEnvironment() {
  return settingFromEnvironment<PrinterFormat>(kPrinterFormatSetting, parsePrinterFormat,
                                               "printer format", "text (the default) or pdf");
}

}  // namespace vocabolo

// What the printer is sent: the byte stream itself (text, the default), as
// an old printer took it, or each print job rendered as the pages that
// printer would have put on paper, a PDF (VOCABOLO_PRINTER_FORMAT=pdf), for
// a print system that lays text out on sheets of its own.
#pragma once

#include <optional>
#include <string_view>

#include "console/printer_setting.h"

namespace vocabolo {

inline constexpr const char* kPrinterFormatSetting = "VOCABOLO_PRINTER_FORMAT";

enum class PrinterFormat { Text, Pdf };

// The format a setting names: "text" (the default, also when the setting is
// empty) or "pdf", in capitals or small letters; nothing for any other.
std::optional<PrinterFormat> parsePrinterFormat(std::string_view setting);

// The format of the environment's VOCABOLO_PRINTER_FORMAT, or the message
// that refuses its value and names the accepted ones.
SettingChoice<PrinterFormat> printerFormatFromEnvironment();

}  // namespace vocabolo

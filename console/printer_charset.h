// The character set of the printer stream. The records hold code page 437;
// a modern printer, a print command such as lp and a viewer of the printer
// file read UTF-8, so the stream is UTF-8 unless VOCABOLO_PRINTER_CHARSET
// asks for the old printer's one byte per character. ASCII is the same bytes
// in both.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/printer_setting.h"

namespace vocabolo {

inline constexpr const char* kPrinterCharsetSetting = "VOCABOLO_PRINTER_CHARSET";

enum class PrinterCharset { Utf8, Cp437 };

// The charset a setting names: "UTF-8" (the default, also when the setting
// is empty) or "CP437", in capitals or small letters; nothing for any other.
std::optional<PrinterCharset> parsePrinterCharset(std::string_view setting);

// The charset of the environment's VOCABOLO_PRINTER_CHARSET, or the message
// that refuses its value and names the accepted ones.
SettingChoice<PrinterCharset> printerCharsetFromEnvironment();

// Whether a CP437 byte goes into the printer stream as it is: every byte in
// CP437, the bytes below 128 (control codes included) in UTF-8.
inline bool sentAsItIs(char byte, PrinterCharset charset) {
  return charset == PrinterCharset::Cp437 || static_cast<unsigned char>(byte) < 128;
}

// How many of the first `limit` bytes of `text` (at most its size) go into
// the printer stream as they are, none of them a line end (CR or LF).
std::size_t plainRun(std::string_view text, std::size_t limit, PrinterCharset charset);

// Appends a CP437 character to the printer stream in `charset`.
void appendPrinterCharacter(std::string& stream, char character, PrinterCharset charset);

}  // namespace vocabolo

/*
 * Matches the charset setting and puts CP437 text into the printer's charset. plainRun measures
 * the stretch that can be copied whole; a byte that stops it and is no line end goes through
 * appendPrinterCharacter alone.
 */
#include "console/printer_charset.h"

#include <cstdint>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace vocabolo {

std::optional<PrinterCharset> parsePrinterCharset(std::string_view setting) {
  if (setting.empty() || sameIgnoringCase(setting, "UTF-8")) return PrinterCharset::Utf8;
  if (sameIgnoringCase(setting, "CP437")) return PrinterCharset::Cp437;
  return std::nullopt;
}

SettingChoice<PrinterCharset> printerCharsetFromEnvironment() {
  return settingFromEnvironment<PrinterCharset>(kPrinterCharsetSetting, parsePrinterCharset,
                                                "printer charset", "UTF-8 (the default) or CP437");
}

std::size_t plainRun(std::string_view text, std::size_t limit, PrinterCharset charset) {
  std::size_t run = 0;
  while (run < limit && text[run] != '\r' && text[run] != '\n' && sentAsItIs(text[run], charset)) {
    ++run;
  }
  return run;
}

void appendPrinterCharacter(std::string& stream, char character, PrinterCharset charset) {
  if (sentAsItIs(character, charset)) {
    stream += character;
  } else {
    // The cast keeps a byte from 128 up from turning negative where char is signed: 0x82 is é, two
    // bytes in UTF-8.
    appendUtf8(stream, cp437ToUnicode(static_cast<std::uint8_t>(character)));
  }
}

}  // namespace vocabolo

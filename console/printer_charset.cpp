#include "console/printer_charset.h"

#include <cstdint>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace vocabolo {

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if ((x >= 'a' && x <= 'z' ? x - 32 : x) != (y >= 'a' && y <= 'z' ? y - 32 : y)) return false;
  }
  return true;
}

// The value as it may be shown on a terminal: control bytes as "?".
std::string shown(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return out;
}

}  // namespace

std::optional<PrinterCharset> parsePrinterCharset(std::string_view setting) {
  if (setting.empty() || sameLetters(setting, "UTF-8")) return PrinterCharset::Utf8;
  if (sameLetters(setting, "CP437")) return PrinterCharset::Cp437;
  return std::nullopt;
}

PrinterCharsetChoice printerCharsetFromEnvironment() {
  const char* setting = std::getenv(kPrinterCharsetSetting);
  const std::string_view value = setting == nullptr ? std::string_view() : setting;
  PrinterCharsetChoice choice{parsePrinterCharset(value), {}};
  if (!choice.charset) {
    choice.refusal = std::string(kPrinterCharsetSetting) + "=\"" + shown(value) +
                     "\" is not a printer charset: use UTF-8 (the default) or CP437";
  }
  return choice;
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
    appendUtf8(stream, cp437ToUnicode(static_cast<std::uint8_t>(character)));
  }
}

}  // namespace vocabolo

#include "console/printer_charset.h"

#include <cstdint>
#include <cstring>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace vocabolo {

namespace {

// Blocks of bytes looked at together: the compiler keeps one in a vector
// register and compares all its bytes at once.
constexpr std::size_t kBlock = 16;
using SignedBlock = signed char __attribute__((vector_size(kBlock)));
using UnsignedBlock = unsigned char __attribute__((vector_size(kBlock)));

template <typename Block>
bool noneMarked(Block marked) {
  std::uint64_t halves[2];
  std::memcpy(halves, &marked, sizeof halves);
  return (halves[0] | halves[1]) == 0;
}

// Whether the kBlock bytes at `at` are all printable ASCII (0x20 to 0x7F):
// as signed bytes, those above ASCII are below 0x20 too.
bool plainAsciiBlock(const char* at) {
  SignedBlock bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return noneMarked(bytes < 0x20);
}

// Whether none of the kBlock bytes at `at` is a control code (below 0x20).
bool noControlCodeBlock(const char* at) {
  UnsignedBlock bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return noneMarked(bytes < 0x20);
}

}  // namespace

std::optional<PrinterCharset> parsePrinterCharset(std::string_view setting) {
  if (setting.empty() || sameLetters(setting, "UTF-8")) return PrinterCharset::Utf8;
  if (sameLetters(setting, "CP437")) return PrinterCharset::Cp437;
  return std::nullopt;
}

SettingChoice<PrinterCharset> printerCharsetFromEnvironment() {
  return settingFromEnvironment<PrinterCharset>(kPrinterCharsetSetting, parsePrinterCharset,
                                                "printer charset", "UTF-8 (the default) or CP437");
}

std::size_t plainRun(std::string_view text, std::size_t limit, PrinterCharset charset) {
  // Sixteen bytes at a time while none is a control code (or, in UTF-8,
  // above ASCII), the last few as the block that ends with them; from the
  // first block with a byte to look at, each byte is looked at alone.
  const bool utf8 = charset == PrinterCharset::Utf8;
  const auto plainBlockAt = [&](std::size_t at) {
    return utf8 ? plainAsciiBlock(text.data() + at) : noControlCodeBlock(text.data() + at);
  };
  std::size_t run = 0;
  for (; run + kBlock <= limit; run += kBlock) {
    if (!plainBlockAt(run)) break;
  }
  if (run + kBlock > limit && run < limit && limit >= kBlock && plainBlockAt(limit - kBlock)) {
    return limit;
  }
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

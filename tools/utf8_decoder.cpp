/*
 * decodeUtf8At takes the length and first bits from the lead byte, adds six bits from each
 * continuation byte, then checks the range. A bad sequence returns the default result of length 1,
 * so a caller stepping by length still advances.
 */
#include "tools/utf8_decoder.h"

namespace vocabolo {

Utf8Character decodeUtf8At(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t character = 0;
  char32_t smallest = 0;  // below this the form is overlong
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0Fu;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07u;
    smallest = 0x10000;
  } else {
    return {};  // a continuation byte, or a lead that no character has
  }
  // Checked before the loop, which would otherwise read past the end.
  if (at + length > text.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return {};
    // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
    character = character << 6 | (byte(i) & 0x3Fu);
  }
  // The lead alone does not rule these out: E0 80 80 is overlong, and F4 90 80 80 gives 0x110000.
  if (character < smallest || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF)) {
    return {};
  }
  return {character, length, true};
}

}  // namespace vocabolo

// Code page 437, the character set of the dictionary's records, and its way
// to and from UTF-8, the character set of terminals, word lists and modern
// printers. Every conversion between the two is made here, with one table;
// UTF-8 itself is decoded and encoded by platform/utf8.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vocabolo {

// The Unicode character drawn for a CP437 code (0 draws as a blank).
char32_t cp437ToUnicode(std::uint8_t code);

// The CP437 code of a Unicode character, when the code page has it as a
// glyph: 32-126 and 128-255. Control characters have none.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

// Whether a user may type the code into a text: the printable ASCII
// characters 32-126 and the letters and signs 128-175 and 224-253 (Ç ü é ...
// « », α ß ... ² ). Not the control codes, 127, the box-drawing and block
// characters 176-223, the field placeholder 254 or 255.
bool isTypableCp437(std::uint8_t code);

// A CP437 byte string as UTF-8 text.
std::string cp437ToUtf8(std::string_view bytes);

// A UTF-8 text in CP437: `bytes` holds every character that the code page
// has, one byte each (ASCII control characters as themselves); `unheld` lists
// the others in their order (kReplacementCharacter, platform/utf8.h, for
// bytes that are not UTF-8), which are left out of `bytes`.
struct Cp437Text {
  std::string bytes;
  std::u32string unheld;
};
Cp437Text utf8ToCp437(std::string_view text);

}  // namespace vocabolo

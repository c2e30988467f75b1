// Code page 437, the character set of the dictionary's records, and its way
// to and from UTF-8, the character set of terminals, word lists and modern
// printers. Every conversion between the two is made here, with one table,
// for the key decoder, the script console, the word lists and the console's
// drawing alike; UTF-8 itself is decoded and encoded by platform/utf8.h.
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

// A character as code page 437 holds it in a text: its code, one byte
// (ASCII, the control characters with it, is its own code), or for a
// capital that the code page lacks its stand-in of two ("E'" for È,
// platform/cp437_stand_in.h); empty for a character it cannot hold.
std::string_view cp437TextOf(char32_t character);

// The UTF-8 bytes of the character drawn for a code.
std::string_view cp437CodeToUtf8(std::uint8_t code);

// The control codes 0-31 and 127: old records may hold them, but their
// glyphs lead back to no code, so no text typed or read gives them.
bool isCp437ControlCode(std::uint8_t code);

// Whether a user may type the code into a text: the printable ASCII
// characters 32-126 and the letters and signs 128-175 and 224-253 (Ç ü é ...
// « », α ß ... ² ). Not the control codes, 127, the box-drawing and block
// characters 176-223, the field placeholder 254 or 255.
bool isTypableCp437(std::uint8_t code);

// A CP437 byte string as UTF-8 text.
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace vocabolo

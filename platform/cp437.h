// Code page 437: the glyph of every one of the 256 codes, and the way back
// from a typed Unicode character to its code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vocabolo {

// The Unicode character drawn for a CP437 code (0 draws as a blank).
char32_t cp437ToUnicode(std::uint8_t code);

// The CP437 code of a Unicode character, when the code page has it.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

// Appends the UTF-8 bytes of a Unicode character.
void appendUtf8(std::string& out, char32_t character);

// A CP437 byte string as UTF-8 text.
std::string cp437ToUtf8(const std::string& bytes);

}  // namespace vocabolo

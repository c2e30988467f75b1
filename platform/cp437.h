// Code page 437, the character set of the dictionary's records, and its way
// to and from UTF-8, the character set of terminals, word lists and modern
// printers. Every conversion between the two is made here, with one table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vocabolo {

// What a byte sequence that is not UTF-8 decodes to.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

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

// Appends the UTF-8 bytes of a Unicode character.
void appendUtf8(std::string& out, char32_t character);

// A CP437 byte string as UTF-8 text.
std::string cp437ToUtf8(std::string_view bytes);

// Decodes UTF-8 one byte at a time, for text that arrives in pieces, such as
// a terminal's keys: a character whose bytes come in two reads comes out
// whole. A byte that cannot stand where it is gives kReplacementCharacter;
// so does an unfinished character that another character cuts off, before
// that character. Overlong forms, surrogates and values past U+10FFFF are
// not UTF-8.
class Utf8Decoder {
 public:
  // Appends to `out` what `byte` completes: nothing while a character is
  // unfinished, else one or two characters.
  void take(std::uint8_t byte, std::u32string& out);
  // Appends kReplacementCharacter when a character is left unfinished, and
  // starts afresh.
  void finish(std::u32string& out);
  // Drops an unfinished character without a word (a key code cut it off).
  void reset() { needed_ = 0; }
  bool midCharacter() const { return needed_ > 0; }

 private:
  char32_t value_ = 0;
  char32_t least_ = 0;  // the smallest value the sequence may encode
  int needed_ = 0;      // continuation bytes still to come
};

// One character of a whole UTF-8 text, for readers that must say where a
// text stops being UTF-8 (the word lists): the character that starts at byte
// `at` (at < text.size()), and how many bytes it takes. A byte that no
// character starts with, a cut sequence, an overlong form, a surrogate and a
// value past U+10FFFF are not valid; `length` is then 1.
struct Utf8Character {
  char32_t character = 0;
  std::size_t length = 1;
  bool valid = false;
};
Utf8Character decodeUtf8At(std::string_view text, std::size_t at);

// The Unicode characters of a UTF-8 text; what is not UTF-8 decodes to
// kReplacementCharacter.
std::u32string decodeUtf8(std::string_view text);

// A UTF-8 text in CP437: `bytes` holds every character that the code page
// has, one byte each (ASCII control characters as themselves); `unheld` lists
// the others in their order (kReplacementCharacter for bytes that are not
// UTF-8), which are left out of `bytes`.
struct Cp437Text {
  std::string bytes;
  std::u32string unheld;
};
Cp437Text utf8ToCp437(std::string_view text);

}  // namespace vocabolo

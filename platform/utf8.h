// UTF-8, the character set of terminals, word lists and modern printers:
// the one decoder every reader of it uses, whole texts and texts that come
// in pieces alike, and the encoder.
//
// What is not UTF-8 is replaced by the rule Unicode recommends and the
// WHATWG Encoding Standard makes binding ("maximal subparts"): the longest
// start of a well-formed sequence becomes one U+FFFD, and a byte that could
// start no sequence there becomes one U+FFFD of its own. So an overlong form,
// a surrogate or a value past U+10FFFF is refused at its first byte that
// cannot belong to it: C0 80 is two replacements (C0 starts nothing), E0 80
// is two (no three-byte character has 80 second after E0), E2 82 and a
// letter is one and the letter. Every decoder that follows the rule, browsers
// and Python among them, agrees on the number and place of the replacements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vocabolo {

// What a byte sequence that is not UTF-8 decodes to.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Appends the UTF-8 bytes of a Unicode character.
void appendUtf8(std::string& out, char32_t character);

// Decodes UTF-8 one byte at a time, for text that arrives in pieces, such as
// a terminal's keys: a character whose bytes come in two reads comes out
// whole.
class Utf8Decoder {
 public:
  // What one byte did.
  enum class Step {
    Unfinished,  // the byte began or continued a character still unfinished
    Character,   // the byte finished character()
    Invalid,     // the byte ended a sequence that is not UTF-8, itself included
    // The byte cannot continue the unfinished character: what came before it
    // is not UTF-8, and the byte has still to be taken on its own.
    InvalidBefore,
  };
  Step step(std::uint8_t byte);
  // The character that the last Step::Character finished.
  char32_t character() const { return character_; }

  // Appends to `out` what `byte` completes: nothing while a character is
  // unfinished, else one or two characters (a replacement for what the byte
  // cut off, and what the byte is itself).
  void take(std::uint8_t byte, std::u32string& out);
  // Appends kReplacementCharacter when a character is left unfinished, and
  // starts afresh.
  void finish(std::u32string& out);
  // Drops an unfinished character without a word (a key code cut it off).
  void reset();
  bool midCharacter() const { return needed_ > 0; }
  // Whether `byte` would continue the unfinished character.
  bool continues(std::uint8_t byte) const {
    return needed_ > 0 && byte >= lowest_ && byte <= highest_;
  }

 private:
  char32_t character_ = 0;
  int needed_ = 0;  // continuation bytes still to come
  // The next continuation byte's range: narrower than 80-BF after E0, ED,
  // F0 and F4, which keeps out overlong forms, surrogates and values past
  // U+10FFFF.
  std::uint8_t lowest_ = 0x80;
  std::uint8_t highest_ = 0xBF;
};

// One character of a whole UTF-8 text, for readers that must say where a
// text stops being UTF-8 (the word lists): the character that starts at byte
// `at` (at < text.size()), and how many bytes it takes. When the bytes there
// are not UTF-8, `valid` is false, `character` is kReplacementCharacter and
// `length` the bytes it replaces (at least 1).
struct Utf8Character {
  char32_t character = kReplacementCharacter;
  std::size_t length = 1;
  bool valid = false;
};
Utf8Character decodeUtf8At(std::string_view text, std::size_t at);

// The Unicode characters of a UTF-8 text; what is not UTF-8 decodes to
// kReplacementCharacter.
std::u32string decodeUtf8(std::string_view text);

}  // namespace vocabolo

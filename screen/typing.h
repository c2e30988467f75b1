// Which typed characters an answer takes. One-letter answers, Y/N questions
// and numbers take the printable ASCII characters; words and phrases take the
// letters and signs of code page 437 as well (é, à, ñ, ß, £, ...), one byte
// and one cell each. Control codes, extended keys (code 0 first), 127, the
// box-drawing and block characters, the placeholder and 255 are never typed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cp437.h"

namespace vocabolo {

enum class Typing {
  Ascii,  // codes 32-126
  Text,   // those, 128-175 and 224-253
};

// True when `key`, as inkey returns it, is a character that an answer of
// this kind takes.
inline bool takesKey(const std::string& key, Typing typing) {
  // A key compares as text, byte by byte: a longer key text that begins with
  // a printable character passes as it always has.
  if (key >= " " && key <= "~") return true;
  return typing == Typing::Text && key.size() == 1 &&
         isTypableCp437(static_cast<std::uint8_t>(key[0]));
}

}  // namespace vocabolo

// Which typed characters an answer takes. One-letter answers, Y/N questions
// and numbers take the printable ASCII characters; words and phrases take the
// letters and signs of code page 437 as well (é, à, ñ, ß, £, ...), one byte
// and one cell each, and the capitals it lacks as their stand-ins (È as E',
// two cells). Control codes, extended keys (code 0 first), 127, the
// box-drawing and block characters, the placeholder and 255 are never typed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "platform/cp437_stand_in.h"

namespace vocabolo {

enum class Typing {
  Ascii,  // codes 32-126
  Text,   // those, 128-175 and 224-253
};

// True when `key`, as inkey returns it, is a character that an answer of
// this kind takes. Not the stand-in of a capital that code page 437 lacks
// ("E'" for È, platform/cp437_stand_in.h): only a field that knows its room
// for both characters takes it (takesStandIn).
inline bool takesKey(const std::string& key, Typing typing) {
  if (isCp437StandIn(key)) return false;
  // A key compares as text, byte by byte: a longer key text that begins with
  // a printable character passes as it always has.
  if (key >= " " && key <= "~") return true;
  return typing == Typing::Text && key.size() == 1 &&
         isTypableCp437(static_cast<std::uint8_t>(key[0]));
}

// True when `key` is the stand-in of a capital that code page 437 lacks and
// an answer of this kind takes it: words and phrases do, as Italians write
// them without the key (È as E'); menu answers and numbers do not.
inline bool takesStandIn(const std::string& key, Typing typing) {
  return typing == Typing::Text && isCp437StandIn(key);
}

}  // namespace vocabolo

// A text of a word list as an entry's field holds it: in code page 437
// (platform/cp437.h), without its trailing blanks. Accents written apart (a
// letter, then a combining mark) are composed first (platform/unicode_nfc.h);
// the capitals À È Ì Ò Ù, which the code page lacks, become their stand-ins
// A' E' I' O' U', two characters each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vocabolo {

// `text` in code page 437 into `out`, `standIns` counting the stand-ins
// written. False, with `what` saying why, when it cannot be held: bytes that
// are not UTF-8, a line end or a control character, a character that the
// code page has no place for.
bool entryTextOf(std::string_view text, std::string& out, std::string& what, std::size_t& standIns);

}  // namespace vocabolo

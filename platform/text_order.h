// The dictionary's order of texts: zsort's order of text keys, and the order
// any other program that sorts the dictionary's words the Italian way uses.
//
// Texts are CP437 bytes. A letter with an accent sorts with its base letter
// (à á â ä å with a, è é ê ë with e, ç with c, ñ with n, ...), ß as ss, æ as
// ae; a capital with an accent sorts with its capital base (É with E), so
// capitals still come before small letters. Texts whose bases are equal are
// ordered by their bytes as unsigned codes: citta, città, cittadino. Every
// other byte is its own base, so texts without accented letters keep their
// byte order exactly, and so does the blank padding of a field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vocabolo {

// The base of one code: its letter without the accent, "ss" for ß, "ae"/"AE"
// for æ/Æ, or the code itself.
std::string_view textOrderBase(std::uint8_t code);

// The text with every code replaced by its base.
std::string textOrderBases(std::string_view text);

// Whether every code of the text is its own base: texts that all are sort in
// text order exactly as they sort by their bytes.
bool sortsAsBytes(std::string_view text);

// Negative, zero or positive as `a` comes before, equals or comes after `b`
// in text order: first by bases, then by bytes; a text that is the beginning
// of another comes first.
int compareTextOrder(std::string_view a, std::string_view b);

}  // namespace vocabolo

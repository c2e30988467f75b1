// Accents written apart put together again. Some systems and pastes give an
// accented letter as the letter followed by a combining mark ("a" and
// U+0300 for "à"); the dictionary holds code page 437, which has only the
// precomposed letters. This is Unicode's canonical composition (NFC) for
// the Latin letters: every Latin letter that Unicode composes of a letter
// and one combining mark, those of code page 437 among them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vocabolo {

// The precomposed Latin letter of `base` followed by the combining `mark`
// ('a' and U+0300: U+00E0 "à"; "ä" and U+0304: U+01DF "ǟ"), or none.
std::optional<char32_t> composeAccent(char32_t base, char32_t mark);

// The canonical combining class of a mark of the Combining Diacritical Marks
// block (U+0300-U+036F): 230 above, 220 below, 202 attached below, ...; 0
// for every other character. Marks of other blocks count as 0, so nothing
// composes across them.
int combiningClass(char32_t character);

// A text in its composed form (NFC) as far as the Latin letters go: letters
// and marks are taken apart, the marks that follow a letter put in their
// canonical order, and every letter and mark that have a precomposed form
// made one character. Marks with nothing to compose with stay as they are;
// all other characters pass unchanged.
std::u32string composeAccents(std::u32string_view text);

}  // namespace vocabolo

// Accents written apart put together again. Some systems and pastes give an
// accented letter as the letter followed by a combining mark ("a" and
// U+0300 for "à"); the dictionary holds code page 437, which has only the
// precomposed letters. Unicode's canonical composition (NFC) makes them one
// character, as utf8proc computes it from Unicode's own tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vocabolo {

// Whether a character is a combining mark that composition may join to what
// stands before it: its canonical combining class is not 0 (230 for the
// marks above, 220 below, ...).
bool isCombiningMark(char32_t character);

// The text in its composed normal form (NFC): the marks that follow a
// letter put in their canonical order, and every letter and mark that have
// a precomposed form made one character. Nothing when `text` is not UTF-8.
std::optional<std::string> composedNfc(std::string_view text);

// The same for a text of characters.
std::u32string composedNfc(std::u32string_view text);

}  // namespace vocabolo

// Reading UTF-8 text one character at a time, for the word lists. Strict:
// overlong forms, surrogates, characters past U+10FFFF and cut sequences are
// all bad, so that a file in another encoding is refused rather than read as
// the wrong letters.
#pragma once

#include <cstddef>
#include <string_view>

namespace vocabolo {

struct Utf8Character {
  char32_t character = 0;
  std::size_t length = 1;  // bytes taken; 1 for a bad byte
  bool valid = false;
};

// The character that starts at byte `at` of `text` (at < text.size()).
Utf8Character decodeUtf8At(std::string_view text, std::size_t at);

}  // namespace vocabolo

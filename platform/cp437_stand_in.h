// What stands in code page 437 for a letter it lacks. The code page has the
// small Italian vowels with a grave accent and the capital É, but no À È Ì
// Ò Ù; Italians who have no key for them write the vowel and an apostrophe
// ("E' vero"), and so does every text that comes into the dictionary: the
// word lists and the keys typed on a screen.
#pragma once

#include <optional>
#include <string_view>

namespace vocabolo {

// The text that stands for `character` ("E'" for È), in bytes that code page
// 437 and ASCII share; nothing for a character that has no stand-in.
std::optional<std::string_view> cp437StandIn(char32_t character);

// Whether `text` is one of the stand-ins: a key that the terminal gives for
// such a character, which a field takes whole or not at all.
bool isCp437StandIn(std::string_view text);

}  // namespace vocabolo

// The order of a word list exported by its Italian words: the one place
// that compares them, so that the text order of the sorted printout can be
// put in without touching anything else.
#pragma once

#include <string_view>

namespace vocabolo {

// Two Italian words as stored (code page 437); negative, 0 or positive.
// For now byte by byte as unsigned codes, as the index compares its keys.
int compareItalianWords(std::string_view a, std::string_view b);

}  // namespace vocabolo

// The tests that decide whether an entry is printed, on plain texts: a text
// that stands in a field, and the numbers of a numeric field.
#pragma once

#include <string_view>

#include "report/report_state.h"

namespace vocabolo {

// True when `text` is an exact, case-sensitive part of `field` as stored, at
// its full width: a text ending in a blank also matches the padding.
bool occursIn(std::string_view field, std::string_view text);

// The comparison of a numeric field (SelectionMode::Equal, Less or
// Greater): the number the field begins with against the number the search
// text begins with; false for any other mode.
bool numberMatches(SelectionMode mode, std::string_view field, std::string_view searchText);

}  // namespace vocabolo

// The number a text begins with: blanks skipped anywhere, an optional sign,
// digits with at most one decimal point, an optional exponent; a text that
// does not begin with a number is 0.
#pragma once

#include <string_view>

namespace vocabolo {

double leadingNumber(std::string_view text);

}  // namespace vocabolo

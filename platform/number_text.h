// Numbers in texts: the number a text begins with, the texts a numeric
// field takes as a number, and how two numbers compare for a search.
#pragma once

#include <string_view>

namespace vocabolo {

// The number a text begins with: blanks skipped anywhere, an optional sign,
// digits with at most one decimal point, an optional exponent; a text that
// does not begin with a number is 0.
double leadingNumber(std::string_view text);

// Whether blanks may stand in a number typed into a numeric field.
enum class Blanks { Pass, Refused };

// Whether `text` is a number as a numeric field takes it: digits, "-", "."
// and "/" (codes 45 to 57), and blanks where `blanks` lets them pass; at
// most one "." and one "-", the "-" first. The empty text passes.
bool isNumberText(std::string_view text, Blanks blanks);

// How the number in a field is compared with the number typed for a search.
enum class Comparison { Equal, Less, Greater };

// True when `value` is equal to, less than or greater than `wanted`, as
// `comparison` says.
bool numberCompares(double value, Comparison comparison, double wanted);

}  // namespace vocabolo

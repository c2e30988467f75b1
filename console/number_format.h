// The console's number texts, as pure functions.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vocabolo {

// A blank (or "-"), the digits, a blank: " 42 ", "-7 ".
std::string formatNumber(long value);

// A picture such as "##,###" with its runs of "#" filled from `numbers`:
// right-aligned in the run's width, grouped by three with commas when the run
// holds a comma; a number too wide for its run is written whole after "%".
std::string formatUsing(std::string_view picture, std::initializer_list<long> numbers);

}  // namespace vocabolo

// The sorted list "SRTDLIST.FW3" (its layout: store/sorted_list_format.h)
// made from the keys of an entry file.
//
// Order: text keys in text order (platform/text_order.h) over the full width,
// trailing blanks included: by their bytes as unsigned codes, except that an
// accented letter sorts with its base letter; zero bytes, the deleted
// records, come first. Number keys by their value. Equal keys keep record
// order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zsort/entry_keys.h"

namespace vocabolo {

// The positions 1 to keys.count in the order of their keys.
std::vector<std::int16_t> sortPositions(const EntryKeys& keys);

// The list's bytes for `positions`.
std::string encodeSortedList(const std::vector<std::int16_t>& positions);

}  // namespace vocabolo

// A whole word list read and checked into entry records. A long list is cut
// into pieces at row boundaries, each read and checked on a thread of its
// own, and the pieces are put together again in order, so that the result
// (records, faults and their lines) is what one reading from the top gives.
#pragma once

#include <string_view>

#include "tools/entry_rows.h"
#include "tools/word_list_parser.h"

namespace vocabolo {

// Reads the list `text` into `rows`, which gets its faults too.
void readWordList(std::string_view text, ListFormat format, EntryRows& rows);

}  // namespace vocabolo

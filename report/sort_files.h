// The sort program beside vocabolo and the sorted list's entries; the job
// and the list themselves are named with the dictionary's files.
#pragma once

#include "store/data_files.h"

namespace vocabolo {

inline constexpr const char* kSortProgramName = "zsort";
// Each entry of the sorted list: a record position, 16-bit little-endian.
inline constexpr int kSortedListEntryBytes = 2;

}  // namespace vocabolo

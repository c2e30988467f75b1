// The sort program beside vocabolo; the job and the list it leaves are named
// with the dictionary's files, and laid out in store/sort_job_format.h and
// store/sorted_list_format.h.
#pragma once

#include "store/data_files.h"

namespace vocabolo {

inline constexpr const char* kSortProgramName = "zsort";

}  // namespace vocabolo

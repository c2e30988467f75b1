// The names of the dictionary's files in the current directory.
#pragma once

#include <string_view>

#include "platform/directory_lock.h"

namespace vocabolo {

inline constexpr const char* kProgramName = "VOCABOLO";
inline constexpr const char* kEntryFileName = "VOCABOLO.DAT";
inline constexpr const char* kIndexFileName = "VOCABOLO.ISI";
inline constexpr const char* kControlFileName = "VOCABOLO.MAP";
// The one lock of a dictionary is its entry file's.
static_assert(std::string_view(kLockedFileName) == kEntryFileName);

// Between the report and the sort program zsort: the job the report writes
// and the sorted list zsort leaves.
inline constexpr const char* kSortJobName = "ZSORTJOB.CMD";
inline constexpr const char* kSortedListName = "SRTDLIST.FW3";

}  // namespace vocabolo

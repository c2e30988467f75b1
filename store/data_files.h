// The names of the dictionary's files in the current directory.
#pragma once

namespace vocabolo {

inline constexpr const char* kProgramName = "VOCABOLO";
// The entry file; a dictionary's locks (platform/directory_lock.h) are its.
inline constexpr const char* kEntryFileName = "VOCABOLO.DAT";
inline constexpr const char* kIndexFileName = "VOCABOLO.ISI";
inline constexpr const char* kControlFileName = "VOCABOLO.MAP";

// Between the report and the sort program zsort: the job the report writes
// and the sorted list zsort leaves.
inline constexpr const char* kSortJobName = "ZSORTJOB.CMD";
inline constexpr const char* kSortedListName = "SRTDLIST.FW3";

}  // namespace vocabolo

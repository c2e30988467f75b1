// The names of the dictionary's files in the current directory, and the
// most entries a dictionary holds.
#pragma once

#include <cstdint>

namespace vocabolo {

inline constexpr const char* kProgramName = "VOCABOLO";
// The entry file; a dictionary's locks (platform/directory_lock.h) are its.
inline constexpr const char* kEntryFileName = "VOCABOLO.DAT";
inline constexpr const char* kIndexFileName = "VOCABOLO.ISI";
inline constexpr const char* kControlFileName = "VOCABOLO.MAP";
// The most entries a dictionary holds, 32,767: the records of an entry
// file, the nodes of its index and the places of a sorted list are all
// numbered by signed 16-bit numbers from 1.
inline constexpr std::int32_t kMaxEntries = 32767;

// Between the report and the sort program zsort: the job the report writes
// and the sorted list zsort leaves.
inline constexpr const char* kSortJobName = "ZSORTJOB.CMD";
inline constexpr const char* kSortedListName = "SRTDLIST.FW3";

}  // namespace vocabolo

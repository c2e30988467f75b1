// The files between the report and the sort program: the job the report
// writes for zsort and the sorted list zsort leaves, both in the current
// directory, and the name of the program itself beside vocabolo.
#pragma once

namespace vocabolo {

inline constexpr const char* kSortProgramName = "zsort";
inline constexpr const char* kSortJobName = "ZSORTJOB.CMD";
inline constexpr const char* kSortedListName = "SRTDLIST.FW3";
// Each entry of the sorted list: a record position, 16-bit little-endian.
inline constexpr int kSortedListEntryBytes = 2;

}  // namespace vocabolo

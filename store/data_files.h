// The names of the dictionary's files in the current directory.
#pragma once

namespace vocabolo {

inline constexpr const char* kProgramName = "VOCABOLO";
inline constexpr const char* kEntryFileName = "VOCABOLO.DAT";
inline constexpr const char* kIndexFileName = "VOCABOLO.ISI";
inline constexpr const char* kControlFileName = "VOCABOLO.MAP";

}  // namespace vocabolo

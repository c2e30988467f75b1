// Location codes of the help windows' steps, shown by the error handlers.
#pragma once

namespace vocabolo::loc {

// clang-format off
inline constexpr int kHelpSaveScreen = 6010;         // filing help: saving rows 10-15
inline constexpr int kHelpRestoreScreen = 6090;      // filing help: loading them back, deleting the file
inline constexpr int kReportHelpSaveScreen = 6110;   // report help: saving rows 7-15
inline constexpr int kReportHelpRestoreScreen = 6190;
// clang-format on

}  // namespace vocabolo::loc

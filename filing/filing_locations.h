// Location codes of the filing program's steps, shown by the error handlers.
#pragma once

namespace vocabolo::loc {

// clang-format off
inline constexpr int kTitleScreen = 5;         // loading USR.SCR
inline constexpr int kStartUp = 10;            // resetting, the field table, opening the entry file
inline constexpr int kRecordView = 510;        // the last step of building the record view
inline constexpr int kDrawEntryScreen = 540;
inline constexpr int kClearEntry = 830;        // clearing the entry, writing the word count
inline constexpr int kMainMenu = 870;
inline constexpr int kQuizMenu = 970;          // the quiz menu and Restart
inline constexpr int kAddWriteEntry = 2330;
inline constexpr int kChangeWriteEntry = 2480;  // writing the changed entry, blanking the old record
inline constexpr int kGetReadEntry = 3050;
inline constexpr int kDeleteWriteEntry = 3450;
inline constexpr int kSearchFileLength = 3600;  // the scan: the entry file's length
inline constexpr int kSearchReadEntry = 3610;   // the scan: reading a record
// clang-format on

}  // namespace vocabolo::loc

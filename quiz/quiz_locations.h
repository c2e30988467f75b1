// Location codes of the quiz's file steps, shown by the filing error handler,
// which stays in force while the quiz runs.
#pragma once

namespace vocabolo::loc {

inline constexpr int kQuizOpenEntryFile = 7100;  // opening the entry file for reading
inline constexpr int kQuizFileLength = 7110;     // the entry file's length in records
inline constexpr int kQuizReadEntry = 7120;      // reading one entry of the scan
inline constexpr int kQuizCountRight = 7300;     // one more right answer
inline constexpr int kQuizCountWrong = 7310;     // one more wrong answer

}  // namespace vocabolo::loc

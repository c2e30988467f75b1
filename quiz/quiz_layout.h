// Where the quiz screen puts things (its colours are in console/palette.h).
#pragma once

namespace vocabolo::quiz_layout {

// The texts between the boxes and inside them are on row 9.
inline constexpr int kWordRow = 9;
inline constexpr int kQuestionColumn = 9;  // inside the question box
inline constexpr int kAnswerColumn = 52;   // inside the answer box
inline constexpr int kScanningColumn = 32;
inline constexpr int kBoxBlanks = 21;  // what clearing a box blanks of its inside
inline constexpr int kScanningWidth = 16;

inline constexpr int kRightRow = 13;
inline constexpr int kWrongRow = 15;
inline constexpr int kShouldBeRow = 18;
inline constexpr int kSoundsLikeRow = 20;
inline constexpr int kValueColumn = 42;
inline constexpr int kValueBlanks = 21;

inline constexpr int kMenuRow = 23;
inline constexpr int kMenuColumn = 7;

}  // namespace vocabolo::quiz_layout

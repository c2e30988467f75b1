// Console texts built from control codes: written with writeText they move
// the cursor without writing anything.
#pragma once

#include <string>

#include "console/control_codes.h"

namespace vocabolo {

inline constexpr unsigned char kPlaceholder = 254;  // ■, the empty part of a field bar
inline constexpr unsigned char kLightShade = 176;   // ░

// The cursor mark drawn at the insertion cell while input waits.
inline const std::string kCursorMark(1, static_cast<char>(kLightShade));

// Code 11 then 22 times code 31: the cursor to row 23, column 1.
inline std::string promptLineStart() {
  return std::string(1, kHome) + std::string(22, kCursorDown);
}

// Blanks row 23, columns 1-75, in the current colours and leaves the cursor
// at its start; every filing prompt and message follows it.
inline std::string clearPromptLine() {
  return promptLineStart() + std::string(75, ' ') + promptLineStart();
}

// Home, then `row` rows down and `column` columns right: a text written
// after it starts at row + 1, column + 1.
inline std::string cursorTo(int row, int column) {
  return std::string(1, kHome) + std::string(row, kCursorDown) + std::string(column, kCursorRight);
}

// `count` copies of a CP437 character.
inline std::string repeated(unsigned char character, int count) {
  return std::string(count, static_cast<char>(character));
}

}  // namespace vocabolo

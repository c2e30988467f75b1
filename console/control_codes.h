// The control codes the console acts on: written, the cursor codes move the
// cursor and the bell rings, drawing nothing; read, the keys the program's
// inputs answer to.
#pragma once

namespace vocabolo {

inline constexpr char kBell = 7;
inline constexpr char kHome = 11;
inline constexpr char kCursorRight = 28;
inline constexpr char kCursorLeft = 29;
inline constexpr char kCursorUp = 30;
inline constexpr char kCursorDown = 31;

inline constexpr char kBackspace = 8;
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;
inline constexpr char kCtrlT = 20;

}  // namespace vocabolo

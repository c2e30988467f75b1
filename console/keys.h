// The keys as the program reads them: "" for none, one character, or code 0
// followed by the PC scan code for an extended key (a function key, a cursor
// key, Alt with a letter). The key decoder makes them, the script console
// types them, the console gives a function key the text set for it.
#pragma once

#include <string>

namespace vocabolo {

// Scan codes of the extended keys: a key is code 0 and one of them.
namespace scan {
inline constexpr int kF1 = 59;  // F1-F10 are 59-68
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
}  // namespace scan

// The key of an extended key's scan code.
std::string extendedKey(int scanCode);

// The function key (1-12) that `key` is, or 0 for any other key.
int functionKeyOf(const std::string& key);

}  // namespace vocabolo

// The field editor's state, shared with the screens that call it: they set
// the inputs before a call and read the result after it.
#pragma once

#include <string>

namespace vocabolo {

inline constexpr int kNoHelp = 999;

struct EditorState {
  int fieldWidth = 0;         // the most characters that can be typed
  std::string fieldText;      // the value going in (reviseField) and the text typed, or "\x08"
  bool numericOk = false;     // result of checkNumericText
  int helpContext = kNoHelp;  // the help page that Escape shows
};

}  // namespace vocabolo

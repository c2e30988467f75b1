// The field editor: reads one fixed-width field in place on the screen, key
// by key. The field shows as a bar of placeholders (■); printable keys are
// appended, Backspace drops the last one (or, at the beginning, returns the
// single code 8), Enter ends, Escape opens the help page of helpContext,
// Ctrl+T the technical-information page, and a key that would overfill the
// field sounds a short tone. While it waits, the cursor mark ░ is drawn at the
// insertion cell on every fifth poll.
//
// A field takes the characters of its Typing: the one-letter answers and
// numbers only printable ASCII, words and phrases the letters and signs of
// code page 437 too (screen/typing.h).
//
// It works on the shared EditorState: callers set fieldWidth, helpContext
// and (for reviseField) fieldText, put the cursor on the field's first cell
// and choose the colours; the result is in fieldText.
#pragma once

#include <string>

#include "console/text_console.h"
#include "screen/editor_state.h"
#include "screen/help_windows.h"
#include "screen/insertion_cell.h"
#include "screen/typing.h"

namespace vocabolo {

enum class KeyRefusal { BlankKey, Overflow };

class FieldEditor {
 public:
  FieldEditor(TextConsole& console, EditorState& editor, HelpWindows& help);

  // Reads a field from empty.
  void enterField(Typing typing = Typing::Ascii);
  // Shows the current value (fieldText) and keeps it on Enter; any other key
  // clears the field and starts a new value with that key.
  void reviseField(Typing typing = Typing::Ascii);
  // Sets numericOk: blanks, one leading "-", one ".", "/" and digits pass; a
  // refused text sounds the refusal tone.
  void checkNumericText();
  // Explains why a key was refused (help page 862 or 860).
  void keyFieldMessage(KeyRefusal reason);

 private:
  // Polls until a key arrives, drawing the mark at `at` every fifth poll.
  std::string nextKey(const InsertionCell& at);
  // Acts on one key (Enter, Escape, Backspace, Ctrl+T, a typable character
  // or a refusal); true when the field is done.
  bool handleKey(const std::string& key, InsertionCell& at);
  void refusalTone();

  TextConsole& console_;
  EditorState& editor_;
  HelpWindows& help_;
  int markCounter_ = 0;
  Typing typing_ = Typing::Ascii;  // of the field being read
};

}  // namespace vocabolo

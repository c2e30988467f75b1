// The field editor: reads one fixed-width field in place on the screen, key
// by key, through the line editor (screen/line_editor.h) with a marked
// cell. The field shows as a bar of placeholders (■); Backspace at the
// beginning returns the single code 8, Escape opens the help page of
// helpContext, Ctrl+T the technical-information page.
//
// A field takes the characters of its Typing: the one-letter answers and
// numbers only printable ASCII, words and phrases the letters and signs of
// code page 437 too (screen/typing.h).
//
// It works on the shared EditorState: callers set fieldWidth, helpContext
// and (for reviseField) fieldText, put the cursor on the field's first cell
// and choose the colours; the result is in fieldText.
#pragma once

#include "console/text_console.h"
#include "screen/editor_state.h"
#include "screen/help_windows.h"
#include "screen/line_editor.h"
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
  // The line editor's options for the field being read.
  LineOptions fieldOptions(Typing typing);

  TextConsole& console_;
  EditorState& editor_;
  HelpWindows& help_;
};

}  // namespace vocabolo

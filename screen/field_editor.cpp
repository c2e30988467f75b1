/*
 * Reads a field's text through a LineEditor and leaves it in the EditorState shared with the
 * calling screens. They set fieldWidth and helpContext first; both entry methods build their line
 * from the same options, and checkNumericText judges the text left behind.
 */
#include "screen/field_editor.h"

#include <string>

#include "platform/number_text.h"
#include "screen/console_texts.h"
#include "screen/help_pages.h"

namespace vocabolo {

FieldEditor::FieldEditor(TextConsole& console, EditorState& editor, HelpWindows& help)
    : console_(console), editor_(editor), help_(help) {}

LineOptions FieldEditor::fieldOptions(Typing typing) {
  LineOptions options;
  options.width = editor_.fieldWidth;
  options.typing = typing;
  // The help page is looked up when help is asked for, not when the options are built.
  options.help = [this] { help_.showHelp(editor_.helpContext); };
  options.technicalInfo = [this] { help_.showTechnicalInfo(); };
  options.backspaceAtStart = BackspaceAtStart::RestoresAndEnds;
  // A one-letter answer stands on the prompt line, with no bar to restore.
  options.restore = editor_.fieldWidth == 1 ? ' ' : static_cast<char>(kPlaceholder);
  options.echo = Echo::MarkedCell;
  return options;
}

void FieldEditor::enterField(Typing typing) {
  editor_.fieldText.clear();
  LineEditor line(console_, fieldOptions(typing));
  line.showFromStart(repeated(kPlaceholder, editor_.fieldWidth));
  editor_.fieldText = line.read();
}

void FieldEditor::reviseField(Typing typing) {
  // A value of blanks at full width, such as three blanks in a field of 3, counts as empty and
  // gets the bar of placeholders.
  if (editor_.fieldText == std::string(static_cast<std::size_t>(editor_.fieldWidth), ' ')) {
    enterField(typing);
    return;
  }
  LineEditor line(console_, fieldOptions(typing));
  line.showFromStart(editor_.fieldText);
  // The first key decides: Enter keeps the value, any other key replaces it.
  std::string key = line.nextKey();
  if (key == std::string(1, kEnter)) {
    // Ends with the blank of Enter on the first cell; the value stays, and
    // the caller writes it whole again.
    line.read(key);
    return;
  }
  editor_.fieldText.clear();
  line.showFromStart(repeated(kPlaceholder, editor_.fieldWidth));
  // The key already taken is handed on, so it is handled as the first one of the new text.
  editor_.fieldText = line.read(std::move(key));
}

void FieldEditor::checkNumericText() {
  editor_.numericOk = isNumberText(editor_.fieldText, Blanks::Pass);
  if (!editor_.numericOk) console_.refusalTone();
}

void FieldEditor::keyFieldMessage(KeyRefusal reason) {
  help_.showHelp(reason == KeyRefusal::BlankKey ? kBlankKeyPage : kKeyOverflowPage);
}

}  // namespace vocabolo

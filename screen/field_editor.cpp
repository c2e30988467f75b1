#include "screen/field_editor.h"

#include <algorithm>

#include "screen/console_texts.h"
#include "screen/help_pages.h"

namespace vocabolo {

namespace {

std::string placeholders(int width) {
  return repeated(kPlaceholder, width);
}

}  // namespace

FieldEditor::FieldEditor(TextConsole& console, EditorState& editor, HelpWindows& help)
    : console_(console), editor_(editor), help_(help) {}

void FieldEditor::refusalTone() {
  console_.refusalTone();
}

std::string FieldEditor::nextKey(const InsertionCell& at) {
  for (;;) {
    std::string key = console_.pollKey();
    if (!key.empty()) return key;
    // The counter runs 1..5 and is not reset between keys; with a one-
    // character mark only position 1 writes anything.
    markCounter_ = markCounter_ + 1 == 6 ? 1 : markCounter_ + 1;
    if (markCounter_ <= static_cast<int>(kCursorMark.size()) && at.onScreen()) {
      console_.writeText(kCursorMark.substr(static_cast<std::size_t>(markCounter_ - 1), 1));
    }
    console_.locate(at.row, at.cursorColumn());
  }
}

bool FieldEditor::handleKey(const std::string& key, InsertionCell& at) {
  const char restore = editor_.fieldWidth == 1 ? ' ' : static_cast<char>(kPlaceholder);
  if (key == std::string(1, kEscape)) {
    help_.showHelp();
    return false;
  }
  if (key == std::string(1, kCtrlT)) {
    help_.showTechnicalInfo();
    return false;
  }
  if (key == std::string(1, kBackspace)) {
    if (at.onScreen()) console_.writeText(std::string(1, restore));
    if (editor_.fieldText.empty()) {
      editor_.fieldText = std::string(1, kBackspace);
      return true;
    }
    at.column -= 1;
    console_.locate(at.row, at.cursorColumn());
    editor_.fieldText.pop_back();
    return false;
  }
  if (key == std::string(1, kEnter)) {
    if (at.onScreen()) console_.writeText(" ");
    return true;
  }
  // A capital that code page 437 lacks comes as its stand-in, two
  // characters ("E'" for È): the field takes both or, where only one cell
  // is left, neither, as a full field refuses a character.
  if (takesStandIn(key, typing_)) {
    const int size = static_cast<int>(key.size());
    if (static_cast<int>(editor_.fieldText.size()) + size > editor_.fieldWidth ||
        at.roomOnRow() < size) {
      refusalTone();
      return false;
    }
  } else {
    // An extended key begins with code 0 and is never typed.
    if (!takesKey(key, typing_)) return false;
    if (static_cast<int>(editor_.fieldText.size()) >= editor_.fieldWidth) {
      refusalTone();
      return false;
    }
    // A field that reaches the right edge holds what fits on its row.
    if (!at.onScreen()) {
      refusalTone();
      return false;
    }
  }
  editor_.fieldText += key;
  console_.writeText(key);
  at.column += static_cast<int>(key.size());
  return false;
}

void FieldEditor::enterField(Typing typing) {
  typing_ = typing;
  console_.locate(std::nullopt, std::nullopt, 0);
  editor_.fieldText.clear();
  InsertionCell at{console_.cursorRow(), console_.cursorColumn()};
  markCounter_ = 0;
  // From the insertion cell itself, even when the last write filled column
  // 80 and the next would start a new row.
  console_.locate(at.row, at.column);
  console_.writeText(placeholders(std::min(editor_.fieldWidth, at.roomOnRow())));
  console_.locate(at.row, at.column);
  while (!handleKey(nextKey(at), at)) {
  }
}

void FieldEditor::reviseField(Typing typing) {
  if (editor_.fieldText == std::string(static_cast<std::size_t>(editor_.fieldWidth), ' ')) {
    enterField(typing);
    return;
  }
  typing_ = typing;
  console_.locate(std::nullopt, std::nullopt, 0);
  InsertionCell at{console_.cursorRow(), console_.cursorColumn()};
  markCounter_ = 0;
  console_.locate(at.row, at.column);
  console_.writeText(editor_.fieldText.substr(0, static_cast<std::size_t>(at.roomOnRow())));
  console_.locate(at.row, at.column);
  std::string key = nextKey(at);
  if (key == std::string(1, kEnter)) {
    console_.writeText(" ");  // the caller writes the whole value again
    return;
  }
  editor_.fieldText.clear();
  console_.writeText(placeholders(std::min(editor_.fieldWidth, at.roomOnRow())));
  console_.locate(at.row, at.column);
  while (!handleKey(key, at)) key = nextKey(at);
}

void FieldEditor::checkNumericText() {
  editor_.numericOk = 0;
  int points = 0;
  int minusSigns = 0;
  const std::string& text = editor_.fieldText;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    const bool refused = ((code < 45 || code > 57) && c != ' ') || (c == '.' && ++points > 1) ||
                         (c == '-' && ++minusSigns > 1);
    if (refused) {
      refusalTone();
      return;
    }
  }
  if (text.find('-', 1) != std::string::npos) {
    refusalTone();
    return;
  }
  editor_.numericOk = 1;
}

void FieldEditor::keyFieldMessage(KeyRefusal reason) {
  const int kept = editor_.helpContext;
  editor_.helpContext = reason == KeyRefusal::BlankKey ? kBlankKeyPage : kKeyOverflowPage;
  help_.showHelp();
  editor_.helpContext = kept;
}

}  // namespace vocabolo

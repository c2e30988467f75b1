#include "screen/line_editor.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "console/control_codes.h"
#include "screen/console_texts.h"

namespace vocabolo {

LineEditor::LineEditor(TextConsole& console, LineOptions options)
    : console_(console), options_(std::move(options)) {
  if (options_.echo == Echo::MarkedCell) {
    console_.locate(std::nullopt, std::nullopt, 0);
    at_ = {console_.cursorRow(), console_.cursorColumn()};
  } else {
    console_.locate(std::nullopt, std::nullopt, 1);
  }
}

void LineEditor::showFromStart(std::string_view text) {
  // From the insertion cell itself, even when the last write filled column
  // 80 and the next would start a new row.
  console_.locate(at_.row, at_.column);
  console_.writeText(text.substr(0, static_cast<std::size_t>(at_.roomOnRow())));
  console_.locate(at_.row, at_.column);
}

void LineEditor::writeAtCell(std::string_view text) {
  console_.locate(at_.row, at_.cursorColumn());
  if (at_.onScreen()) console_.writeText(text);
}

std::string LineEditor::nextKey() {
  if (options_.echo != Echo::MarkedCell) return console_.waitKey();
  Clock& clock = console_.clock();
  for (;;) {
    // Asleep until the next step that changes the screen (the cursor put
    // back on the cell, the mark written), or until a key once both stand.
    const int steps = stepsToChange();
    const std::optional<std::chrono::milliseconds> timeout =
        steps > 0 ? std::optional(steps * kMarkStep) : std::nullopt;
    const std::chrono::nanoseconds start = clock.steadyNow();
    std::string key = console_.waitKeyFor(timeout);
    const std::chrono::nanoseconds waited = clock.steadyNow() - start;
    // The steps that passed: the whole ones before a key, all of them when
    // the time ran out, and the one under way too when the wait ended early.
    std::int64_t passed = waited / kMarkStep;
    if (key.empty()) passed = timeout && waited >= *timeout ? steps : passed + 1;
    // Past a cycle the steps only turn the counter round (a wait that long
    // began with the counter on its way), and whole turns change nothing.
    if (passed > kMarkCycle) {
      for (std::int64_t turns = (passed - kMarkCycle) % kMarkCycle; turns > 0; --turns) {
        turnMarkCounter();
      }
      passed = kMarkCycle;
    }
    for (; passed > 0; --passed) markStep();
    if (!key.empty()) {
      markStands_ = false;  // what the key does may write over it
      return key;
    }
  }
}

int LineEditor::stepsToChange() const {
  const bool cursorAway = console_.cursorRow() != at_.row ||
                          console_.cursorColumn() != at_.cursorColumn() || console_.wrapPending();
  if (cursorAway) return 1;
  if (markStands_) return 0;
  // The step that brings the counter round to 1.
  return markCounter_ == 0 ? 1 : kMarkCycle - markCounter_ + 1;
}

void LineEditor::turnMarkCounter() {
  markCounter_ = markCounter_ == kMarkCycle ? 1 : markCounter_ + 1;
}

void LineEditor::markStep() {
  // Only the first step of each cycle writes the mark; it stays until a key
  // writes over it.
  turnMarkCounter();
  if (markCounter_ == 1) {
    writeAtCell(kCursorMark);
    markStands_ = true;
  }
  console_.locate(at_.row, at_.cursorColumn());
}

std::string LineEditor::read(std::optional<std::string> firstKey) {
  std::string key = firstKey ? std::move(*firstKey) : nextKey();
  while (!handleKey(key)) key = nextKey();
  return text_;
}

bool LineEditor::handleKey(const std::string& key) {
  if (key == std::string(1, kEscape)) {
    if (options_.help) {
      options_.help();
    } else {
      while (!text_.empty()) takeBack();
    }
    return false;
  }
  if (key == std::string(1, kCtrlT) && options_.technicalInfo) {
    options_.technicalInfo();
    return false;
  }
  if (key == std::string(1, kBackspace)) {
    if (!text_.empty()) {
      takeBack();
      return false;
    }
    switch (options_.backspaceAtStart) {
      case BackspaceAtStart::Ignored:
        return false;
      case BackspaceAtStart::RestoresAndEnds:
        writeAtCell(std::string(1, options_.restore));
        break;
      case BackspaceAtStart::Ends:
        break;
    }
    text_ = key;
    return true;
  }
  if (key == std::string(1, kEnter)) {
    if (options_.echo == Echo::MarkedCell) {
      writeAtCell(" ");
    } else {
      console_.writeLine();
      console_.locate(std::nullopt, std::nullopt, 0);
    }
    return true;
  }
  // Control codes, extended keys (code 0 first) and what the typing leaves
  // out are passed over in silence.
  if (!takesStandIn(key, options_.typing) && !takesKey(key, options_.typing)) return false;
  if (!fits(key)) {
    console_.refusalTone();
    return false;
  }
  type(key);
  return false;
}

bool LineEditor::fits(const std::string& key) const {
  if (text_.size() + key.size() > static_cast<std::size_t>(options_.width)) return false;
  // A marked cell holds what fits on its row.
  return options_.echo != Echo::MarkedCell ||
         static_cast<std::size_t>(at_.roomOnRow()) >= key.size();
}

void LineEditor::type(const std::string& key) {
  text_ += key;
  if (options_.echo == Echo::MarkedCell) {
    writeAtCell(key);
    at_.column += static_cast<int>(key.size());
    return;
  }
  for (const char code : key) {
    console_.writeText(std::string_view(&code, 1));
    // A character written in column 80 leaves the cursor on it.
    const int column =
        console_.wrapPending() ? console_.cursorColumn() : console_.cursorColumn() - 1;
    typedCells_.push_back({console_.cursorRow(), column, console_.scrollCount()});
  }
}

void LineEditor::takeBack() {
  text_.pop_back();
  if (options_.echo == Echo::MarkedCell) {
    writeAtCell(std::string(1, options_.restore));
    at_.column -= 1;
    console_.locate(at_.row, at_.cursorColumn());
    return;
  }
  const TypedCell cell = typedCells_.back();
  typedCells_.pop_back();
  const int row = cell.row - static_cast<int>(console_.scrollCount() - cell.scrolls);
  if (row < 1) return;  // scrolled off the top
  console_.screen().put(row, cell.column, ' ', console_.currentAttribute());
  console_.locate(row, cell.column);
}

std::string lineInput(TextConsole& console, std::string_view prompt) {
  console.writeText(prompt);
  return LineEditor(console, LineOptions{}).read();
}

}  // namespace vocabolo

// The one line editor: every answer the program reads from the keyboard is
// typed here, key by key, from the cursor. Printable keys are appended (as
// far as the answer's Typing takes them, screen/typing.h), Backspace takes
// the last character back, Enter ends. What the callers differ in is a
// LineOptions:
//
//   caller                 width  takes       Escape           Backspace first  echo
//   field editor           field  its Typing  filing page      ends, restoring  marked cell
//   report answer          given  its Typing  report page (F1) ends             marked cell
//   lineInput (the quiz)   any    text        clears the line  ignored          cursor
//
// A key that does not fit (past the width, or past the end of the row of a
// marked cell) sounds the refusal tone, which rings once for keys typed
// ahead (TextConsole::refusalTone). The capital that code page 437 lacks
// comes as one key of two characters ("E'" for È): an answer that takes
// text takes both characters or, where only one fits, neither.
#pragma once

#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_console.h"
#include "screen/insertion_cell.h"
#include "screen/typing.h"

namespace vocabolo {

// What Backspace does when nothing has been typed.
enum class BackspaceAtStart {
  Ignored,
  Ends,             // the answer is the single code 8
  RestoresAndEnds,  // the same, with the restore character written over the mark first
};

// How the answer stands on the screen while it is typed.
enum class Echo {
  // The hardware cursor is hidden; the mark ░ is drawn at the insertion cell
  // on the first of every five steps of 20 ms that pass without a key. The answer keeps to its row
  // (InsertionCell). Backspace writes the restore character where the mark
  // stood and steps back, so the next mark covers the character taken back;
  // Enter leaves a blank on the insertion cell.
  MarkedCell,
  // The hardware cursor shows where the next character goes; the text wraps
  // and scrolls as written text does. Backspace blanks the last character,
  // wherever a scroll has taken it; Enter moves to the start of the next row
  // and hides the cursor again.
  Cursor,
};

struct LineOptions {
  static constexpr int kAnyLength = std::numeric_limits<int>::max();

  int width = kAnyLength;  // the most characters the answer holds
  Typing typing = Typing::Text;
  // The help window Escape opens (it puts the screen and the cursor back
  // when it closes). With none, Escape takes back everything typed.
  std::function<void()> help;
  // The window Ctrl+T opens; with none, Ctrl+T is a control code, ignored.
  std::function<void()> technicalInfo;
  BackspaceAtStart backspaceAtStart = BackspaceAtStart::Ignored;
  // Marked cell: what Backspace writes where the mark stood.
  char restore = ' ';
  Echo echo = Echo::Cursor;
};

class LineEditor {
 public:
  // Starts an answer at the cursor: a marked cell hides the hardware cursor
  // and takes its insertion cell from there; a cursor echo shows it.
  LineEditor(TextConsole& console, LineOptions options);

  // Marked cell: writes `text` from the insertion cell, as far as the row
  // goes, and puts the cursor back there (a field bar, a value to revise).
  void showFromStart(std::string_view text);
  // Waits for a key, drawing the mark of a marked cell while none comes.
  std::string nextKey();
  // Reads the answer until Enter (or Backspace at the start, where that
  // ends it), `firstKey` taken first when given; returns it as typed.
  std::string read(std::optional<std::string> firstKey = std::nullopt);

 private:
  // Acts on one key; true when the answer is done.
  bool handleKey(const std::string& key);
  // Whether `key` (taken by the typing) fits into the answer.
  bool fits(const std::string& key) const;
  void type(const std::string& key);
  void takeBack();
  // Marked cell: how many steps of the mark's rhythm from now one changes
  // the screen; 0 when none will until a key.
  int stepsToChange() const;
  // Marked cell: one step of the mark's rhythm, the cursor back on the cell.
  void markStep();
  void turnMarkCounter();
  // Writes `text` on the insertion cell when it lies on the screen.
  void writeAtCell(std::string_view text);

  // Where a character of a cursor echo went, with the scroll count of that
  // moment, so that Backspace finds it again after the screen scrolled.
  struct TypedCell {
    int row;
    int column;
    long scrolls;
  };

  TextConsole& console_;
  LineOptions options_;
  std::string text_;
  // The mark's rhythm: a step for every 20 ms of waiting; the first of every
  // five writes the mark.
  static constexpr std::chrono::milliseconds kMarkStep{20};
  static constexpr int kMarkCycle = 5;

  InsertionCell at_{0, 0};             // marked cell
  int markCounter_ = 0;                // marked cell: 1-5, not reset between keys
  bool markStands_ = false;            // marked cell: written since the last key
  std::vector<TypedCell> typedCells_;  // cursor echo
};

// Writes `prompt` and reads a line at the cursor with a cursor echo: any
// length, the characters a text takes, Escape takes back the whole line,
// Backspace at the start does nothing.
std::string lineInput(TextConsole& console, std::string_view prompt = {});

}  // namespace vocabolo

// TextConsole: the program's one way to the screen, keyboard and speaker
// (the printer is an object of its own, console/printer.h). It keeps the
// 80x25 video memory, the cursor and the colours, and talks to a
// ConsoleBackend (the real terminal or a test script) only to present the
// screen, poll keys and sound tones. Texts are CP437 bytes.
#pragma once

#include <array>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_backend.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/screen.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace vocabolo {

// Video segments written into screen-image files.
inline constexpr int kColorSegment = 0xB800;
inline constexpr int kMonochromeSegment = 0xB000;

class TextConsole {
 public:
  // How far apart the checks for a key of a walk (inkey) may be on a real
  // terminal: far below what anyone can tell, far above the time a walk
  // takes for an entry. The system clock counts it at the kernel's tick, so
  // a key may wait a tick more (a few milliseconds).
  static constexpr std::chrono::microseconds kTerminalKeyCheckPacing{1000};
  // Keys that come further apart than this were typed, not typed ahead.
  static constexpr std::chrono::milliseconds kTypedAheadGap{20};

  // `clock` paces the checks for a key.
  TextConsole(ConsoleBackend& backend, FileSystem& files, Clock& clock);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // --- screen ---
  // Blanks every cell in the current colours; cursor to row 1, column 1.
  void clearScreen();
  // Foreground 0-15 (+16 blinks), background 0-7, border 0-15; each optional.
  // A value out of range is RunTimeError 5, as for locate.
  void setColor(std::optional<int> foreground, std::optional<int> background = std::nullopt,
                std::optional<int> border = std::nullopt);
  // The colours of a screen's part by name (console/palette.h).
  void setColor(const ColorPair& colors) {
    setColor(colors.foreground, colors.background, colors.border);
  }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  std::uint8_t currentAttribute() const { return attributeOf(foreground_, background_); }
  // Row, column and cursor visibility (1 shows, 0 hides), each optional.
  void locate(std::optional<int> row, std::optional<int> column = std::nullopt,
              std::optional<int> cursorVisible = std::nullopt);
  // Writes at the cursor and advances, wrapping after column 80 and scrolling
  // below row 25 (the new row in the current colours). After column 80 the
  // cursor stays there until the next character, so a full row and a line
  // end take one row and the last cell can be written without a scroll. Codes 7 (bell), 11 (home),
  // 28 (right), 29 (left), 30 (up) and 31 (down) act and write nothing; every other code shows as
  // its glyph.
  void writeText(std::string_view text);
  // writeText, then column 1 of the next row.
  void writeLine(std::string_view text = {});
  // A blank (or "-"), the digits, a blank.
  void writeNumber(long value);
  // Each run of "#" (with "," inside: digits grouped by three) takes the next
  // number, right-aligned; other characters are written as they stand.
  void writeUsing(std::string_view picture, std::initializer_list<long> numbers);
  int cursorRow() const { return cursor_.row; }
  int cursorColumn() const { return cursor_.column; }
  bool cursorVisible() const { return cursor_.visible; }
  // A character went into column 80 and the cursor stays on it: the next
  // one starts the next row.
  bool wrapPending() const { return wrapPending_; }
  // How often the screen has scrolled up: a cell written when the count was
  // n now stands scrollCount() - n rows higher.
  long scrollCount() const { return scrolls_; }
  // There is no function-key label line on this console; kept for the callers.
  void hideKeyLabels() {}

  // --- keyboard ---
  // Returns at once: "" when no key waits, one character, code 0 plus a scan
  // code for an extended key, or the text given to a function key.
  std::string inkey();
  // At most one inkey in `pacing` asks the back end after one that found no
  // key; the others find none. 0 (the default): every inkey asks. A key is
  // then seen at most `pacing` late; one that was found lets the next inkey
  // ask at once, so keys typed ahead are all seen at once.
  void setKeyCheckPacing(std::chrono::microseconds pacing) { keyCheckPacing_ = pacing; }
  // Waits for a key at most `timeout` (none: as long as it takes), the
  // program asleep meanwhile, and returns it as inkey would; "" when none
  // came: the time ran out, or the wait ended early (the terminal changed
  // its size), which a caller that counts the time waited tells apart by
  // the clock.
  std::string waitKeyFor(std::optional<std::chrono::milliseconds> timeout);
  // Waits for one key and returns it.
  std::string waitKey();
  // Gives function key 1-12 a text that inkey returns instead of its code.
  void setKeyText(int functionKey, std::string text);
  // The clock that paces the checks for a key and times the waits.
  Clock& clock() { return clock_; }

  // --- sound ---
  void beep();
  // Hertz and clock ticks (18.2 a second); 20,000 Hz and above are silent pauses.
  void tone(int frequency, int ticks);
  // The tone of a key or answer that does not fit: 1500 Hz for one tick. While
  // further keys already wait (typed ahead, pasted) it does not hold the
  // program: the bell sounds once for the whole burst, at once, and the keys
  // are handled without a pause. Tones that mark an outcome use tone().
  void refusalTone();

  // --- screen-image files ---
  // Saves `length` bytes of video memory from `offset` to `file`.
  void saveScreenImage(const std::string& file, int offset, int length,
                       int segment = kColorSegment);
  // Loads a screen-image file at `offset`, or at the place it names.
  void loadScreenImage(const std::string& file, std::optional<int> offset = std::nullopt);

  // Shows the screen now (the program otherwise presents when it looks for a key).
  void present();

 private:
  void putCharacter(std::uint8_t character);
  void moveCursor(int row, int column);
  void newLine();
  void presentIfChanged();
  std::string translateKey(std::string key) const;

  ConsoleBackend& backend_;
  FileSystem& files_;
  Clock& clock_;
  Screen screen_;
  CursorState cursor_;
  // A character went into column 80: the next one starts the next row.
  bool wrapPending_ = false;
  long scrolls_ = 0;  // how often the screen scrolled
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  std::uint64_t presentedVersion_ = ~0ULL;
  CursorState presentedCursor_{0, 0, false};
  std::array<std::string, 13> keyTexts_{};  // index 1-12
  // The bell has sounded for the refusals of the keys now arriving; a check
  // that finds no key, or a key that comes after a pause, ends the burst.
  bool burstRefused_ = false;
  std::chrono::microseconds keyCheckPacing_{0};
  // When inkey last asked the back end and found no key (the clock's
  // steady time); none after a key.
  std::optional<std::chrono::nanoseconds> lastEmptyCheck_;
};

}  // namespace vocabolo

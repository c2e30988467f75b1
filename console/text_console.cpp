#include "console/text_console.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "console/control_codes.h"
#include "console/number_format.h"
#include "console/screen_image_file.h"
#include "platform/run_time_error.h"

namespace vocabolo {

namespace {

void requireRange(int value, int low, int high) {
  if (value < low || value > high) throw RunTimeError(err::kArgumentRange);
}

}  // namespace

TextConsole::TextConsole(ConsoleBackend& backend, FileSystem& files, Clock& clock)
    : backend_(backend), files_(files), clock_(clock) {}

// --- screen ---

void TextConsole::clearScreen() {
  screen_.fill(' ', currentAttribute());
  cursor_.row = 1;
  cursor_.column = 1;
  wrapPending_ = false;
}

void TextConsole::setColor(std::optional<int> foreground, std::optional<int> background,
                           std::optional<int> border) {
  if (foreground) requireRange(*foreground, 0, 31);
  if (background) requireRange(*background, 0, 7);
  if (border) requireRange(*border, 0, 15);
  if (foreground) foreground_ = *foreground;
  if (background) background_ = *background;
  if (border) border_ = *border;
}

void TextConsole::locate(std::optional<int> row, std::optional<int> column,
                         std::optional<int> cursorVisible) {
  if (row) requireRange(*row, 1, kScreenRows);
  if (column) requireRange(*column, 1, kScreenColumns);
  if (cursorVisible) requireRange(*cursorVisible, 0, 1);
  if (row) cursor_.row = *row;
  if (column) cursor_.column = *column;
  if (cursorVisible) cursor_.visible = *cursorVisible == 1;
  if (row || column) wrapPending_ = false;
}

void TextConsole::writeText(std::string_view text) {
  for (char byte : text) {
    auto code = static_cast<std::uint8_t>(byte);
    switch (code) {
      case kBell:
        backend_.bell();
        break;
      case kHome:
        moveCursor(1, 1);
        break;
      case kCursorRight:
        moveCursor(cursor_.row, cursor_.column + 1);
        break;
      case kCursorLeft:
        moveCursor(cursor_.row, cursor_.column - 1);
        break;
      case kCursorUp:
        moveCursor(cursor_.row - 1, cursor_.column);
        break;
      case kCursorDown:
        moveCursor(cursor_.row + 1, cursor_.column);
        break;
      default:
        putCharacter(code);
    }
  }
}

void TextConsole::writeLine(std::string_view text) {
  writeText(text);
  newLine();
}

void TextConsole::writeNumber(long value) {
  writeText(formatNumber(value));
}

void TextConsole::writeUsing(std::string_view picture, std::initializer_list<long> numbers) {
  writeText(formatUsing(picture, numbers));
}

void TextConsole::moveCursor(int row, int column) {
  // The cursor keys stop at the edges of the screen.
  cursor_.row = std::clamp(row, 1, kScreenRows);
  cursor_.column = std::clamp(column, 1, kScreenColumns);
  wrapPending_ = false;
}

void TextConsole::putCharacter(std::uint8_t character) {
  // A character written in column 80 leaves the cursor there; the next one
  // goes on at the start of the next row, so a full row followed by a line
  // end takes one row, not two, and the last cell of the screen can be
  // written without scrolling.
  if (wrapPending_) newLine();
  screen_.put(cursor_.row, cursor_.column, character, currentAttribute());
  if (cursor_.column < kScreenColumns) {
    ++cursor_.column;
  } else {
    wrapPending_ = true;
  }
}

void TextConsole::newLine() {
  wrapPending_ = false;
  cursor_.column = 1;
  if (cursor_.row < kScreenRows) {
    ++cursor_.row;
  } else {
    screen_.scrollUp(currentAttribute());
    ++scrolls_;
  }
}

void TextConsole::present() {
  backend_.present(screen_, cursor_);
  presentedVersion_ = screen_.version();
  presentedCursor_ = cursor_;
}

void TextConsole::presentIfChanged() {
  if (screen_.version() != presentedVersion_ || cursor_.row != presentedCursor_.row ||
      cursor_.column != presentedCursor_.column || cursor_.visible != presentedCursor_.visible) {
    present();
  }
}

// --- keyboard ---

std::string TextConsole::translateKey(std::string key) const {
  int functionKey = functionKeyOf(key);
  if (functionKey != 0 && !keyTexts_[functionKey].empty()) return keyTexts_[functionKey];
  return key;
}

std::string TextConsole::inkey() {
  // Soon after a check that found nothing, nothing has come yet, as far as
  // anyone can tell: a walk that checks between entries thousands of times
  // a second asks the back end (a system call) only once in a while.
  if (keyCheckPacing_.count() > 0 && lastEmptyCheck_ &&
      clock_.steadyNow() - *lastEmptyCheck_ < keyCheckPacing_) {
    return {};
  }
  presentIfChanged();
  std::string key = backend_.pollKey(0);
  if (key.empty()) {
    burstRefused_ = false;
    if (keyCheckPacing_.count() > 0) lastEmptyCheck_ = clock_.steadyNow();
  } else {
    lastEmptyCheck_.reset();  // keys typed ahead are taken one after the other
  }
  return translateKey(std::move(key));
}

std::string TextConsole::waitKeyFor(std::optional<std::chrono::milliseconds> timeout) {
  presentIfChanged();
  const std::chrono::nanoseconds start = clock_.steadyNow();
  const int timeoutMs = timeout ? static_cast<int>(std::clamp<std::int64_t>(
                                      timeout->count(), 1, std::numeric_limits<int>::max()))
                                : ConsoleBackend::kNoTimeout;
  std::string key = backend_.pollKey(timeoutMs);
  lastEmptyCheck_.reset();
  // A key that came after a pause was not typed ahead: the burst is over.
  if (key.empty() || clock_.steadyNow() - start >= kTypedAheadGap) burstRefused_ = false;
  return translateKey(std::move(key));
}

void TextConsole::setKeyText(int functionKey, std::string text) {
  requireRange(functionKey, 1, 12);
  keyTexts_[functionKey] = std::move(text);
}

std::string TextConsole::waitKey() {
  for (;;) {
    std::string key = waitKeyFor(std::nullopt);
    if (!key.empty()) return key;
  }
}

// --- sound ---

// A sound goes with what is on the screen at that moment, so the screen is
// shown first (a tone also takes its time, and nothing is drawn meanwhile).
void TextConsole::beep() {
  presentIfChanged();
  backend_.bell();
}

void TextConsole::tone(int frequency, int ticks) {
  presentIfChanged();
  backend_.tone(frequency, ticks);
}

void TextConsole::refusalTone() {
  constexpr int kRefusalFrequency = 1500;
  // The last key of a burst finds none waiting, but its bell has sounded.
  if (burstRefused_) return;
  if (backend_.keyWaiting()) {
    burstRefused_ = true;
    beep();
    return;
  }
  tone(kRefusalFrequency, 1);
}

// --- screen-image files ---

void TextConsole::saveScreenImage(const std::string& file, int offset, int length, int segment) {
  requireRange(offset, 0, 0xFFFF);
  requireRange(length, 0, 0xFFFF);
  ScreenImage image{segment, offset, std::string(static_cast<std::size_t>(length), '\0')};
  // Memory past the visible screen reads as zero bytes.
  for (int i = 0; i < length && offset + i < kScreenBytes; ++i) {
    image.bytes[static_cast<std::size_t>(i)] = static_cast<char>(screen_.byteAt(offset + i));
  }
  writeWholeFile(files_, file, encodeScreenImage(image));
}

void TextConsole::loadScreenImage(const std::string& file, std::optional<int> offset) {
  if (offset) requireRange(*offset, 0, 0xFFFF);
  // No more than the screen holds is read, however long the file is.
  std::unique_ptr<RandomFile> in = files_.openForReading(file);
  ScreenImage image = readScreenImage(*in, static_cast<std::size_t>(kScreenBytes));
  int place = offset ? *offset : image.offset;
  // Bytes that fall past the visible screen have nowhere to go.
  for (std::size_t i = 0; i < image.bytes.size(); ++i) {
    int at = place + static_cast<int>(i);
    if (at >= kScreenBytes) break;
    screen_.setByte(at, static_cast<std::uint8_t>(image.bytes[i]));
  }
}

}  // namespace vocabolo

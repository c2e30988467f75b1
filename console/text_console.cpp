#include "console/text_console.h"

#include <time.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "console/control_codes.h"
#include "console/number_format.h"
#include "console/screen_image_file.h"
#include "platform/run_time_error.h"

namespace vocabolo {

namespace {

// The longest line printLineOf lays out on its own, its line end included.
constexpr std::size_t kPrinterLineRoom = 512;

// Blanks and texts up to this long are put into a line in fixed-size
// blocks that the compiler writes out as a few moves.
constexpr std::size_t kShortBlock = 32;

// `count` blanks at `to`; up to kShortBlock bytes past them may be blanked too.
void putBlanks(char* to, std::size_t count) {
  static constexpr char kBlanks[kShortBlock + 1] = "                                ";
  static_assert(sizeof kBlanks == kShortBlock + 1 && kBlanks[kShortBlock - 1] == ' ');
  if (count <= kShortBlock) {
    std::memcpy(to, kBlanks, kShortBlock);
  } else {
    std::memset(to, ' ', count);
  }
}

// The bytes of `text` at `to`, a short text as two blocks that overlap,
// reading nothing outside it.
void putText(char* to, std::string_view text) {
  const char* from = text.data();
  const std::size_t n = text.size();
  if (n > kShortBlock) {
    std::memcpy(to, from, n);
  } else if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// The monotonic clock at the kernel's tick (a few milliseconds at most):
// cheap enough to read at every check for a key.
std::chrono::nanoseconds coarseNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void requireRange(int value, int low, int high) {
  if (value < low || value > high) throw RunTimeError(err::kArgumentRange);
}

}  // namespace

TextConsole::TextConsole(ConsoleBackend& backend, PrinterPort& printer, FileSystem& files)
    : backend_(backend), printer_(printer), files_(files) {}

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
      coarseNow() - *lastEmptyCheck_ < keyCheckPacing_) {
    return {};
  }
  presentIfChanged();
  std::string key = backend_.pollKey(0);
  if (key.empty()) {
    burstRefused_ = false;
    if (keyCheckPacing_.count() > 0) lastEmptyCheck_ = coarseNow();
  } else {
    lastEmptyCheck_.reset();  // keys typed ahead are taken one after the other
  }
  return translateKey(std::move(key));
}

std::string TextConsole::pollKey() {
  presentIfChanged();
  std::string key = backend_.pollKey(kPollMilliseconds);
  lastEmptyCheck_.reset();
  if (key.empty()) burstRefused_ = false;
  return translateKey(std::move(key));
}

void TextConsole::setKeyText(int functionKey, std::string text) {
  requireRange(functionKey, 1, 12);
  keyTexts_[functionKey] = std::move(text);
}

std::string TextConsole::waitKey() {
  for (;;) {
    std::string key = pollKey();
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

// --- printer ---

void TextConsole::printText(std::string_view text) {
  // A run of bytes that go as they are is appended in one piece, up to a
  // line end, a letter that the charset writes otherwise, or the place
  // where the printer's width ends the line. The column counter counts
  // characters, however many bytes each takes in the printer's charset.
  const bool limited = printerWidth_ > 0 && printerWidth_ < 255;
  while (!text.empty()) {
    std::size_t end = text.size();
    if (limited) {
      end =
          std::min(end, static_cast<std::size_t>(std::max(1, printerWidth_ - printerColumn_ + 1)));
    }
    std::size_t run = plainRun(text, end, printerCharset_);
    if (run > 0) {
      printerPending_.append(text.data(), run);
    } else if (text.front() == '\r' || text.front() == '\n') {
      printerPending_ += text.front();
      printerColumn_ = 1;
      text.remove_prefix(1);
      continue;
    } else {
      appendPrinterCharacter(printerPending_, text.front(), printerCharset_);
      run = 1;
    }
    printerColumn_ += static_cast<int>(run);
    text.remove_prefix(run);
    // A line that reaches the printer's width is ended for it.
    if (limited && printerColumn_ > printerWidth_) {
      printerPending_ += "\r\n";
      printerColumn_ = 1;
    }
  }
}

void TextConsole::printLine(std::string_view text) {
  printText(text);
  printText("\r\n");
}

void TextConsole::printTab(int column) {
  static const std::string kBlanks(64, ' ');
  if (printerColumn_ > column) printText("\r\n");
  for (int blanks = column - printerColumn_; blanks > 0;) {
    const int piece = std::min(blanks, static_cast<int>(kBlanks.size()));
    printText(std::string_view(kBlanks).substr(0, static_cast<std::size_t>(piece)));
    blanks -= piece;
  }
}

void TextConsole::printLineOf(std::initializer_list<PrinterPiece> pieces) {
  // Laid out in one go when no tab back, no end of the printer's width and
  // no line end comes between the pieces: an entry line of the printout,
  // thirty thousand of them for a whole dictionary. The line's length is
  // found first; then the line is put down where it is to go, at the end of
  // what waits for the printer, blanks and short texts in whole blocks of
  // fixed size (there is room past the line's end for them), not a library
  // call each.
  const bool limited = printerWidth_ > 0 && printerWidth_ < 255;
  std::size_t used = 0;
  int column = printerColumn_;
  bool inOneGo = true;
  for (const PrinterPiece& piece : pieces) {
    const int gap = piece.column > column ? piece.column - column : 0;
    if (piece.column > 0 && piece.column < column) inOneGo = false;
    if (!inOneGo ||
        used + static_cast<std::size_t>(gap) + piece.text.size() + 2 > kPrinterLineRoom) {
      inOneGo = false;
      break;
    }
    used += static_cast<std::size_t>(gap) + piece.text.size();
    column += gap + static_cast<int>(piece.text.size());
  }
  const std::size_t start = printerPending_.size();
  if (inOneGo) {
    printerPending_.resize(start + used + 2 + kShortBlock);
    char* const line = printerPending_.data() + start;
    std::size_t at = 0;
    int to = printerColumn_;
    for (const PrinterPiece& piece : pieces) {
      const int gap = piece.column > to ? piece.column - to : 0;
      putBlanks(line + at, static_cast<std::size_t>(gap));
      at += static_cast<std::size_t>(gap);
      putText(line + at, piece.text);
      at += piece.text.size();
      to += gap + static_cast<int>(piece.text.size());
    }
  }
  // The width is reached when the line's last character stands in its column.
  if (inOneGo && !(limited && column > printerWidth_)) {
    char* const line = printerPending_.data() + start;
    const std::string_view text(line, used);
    if (plainRun(text, used, printerCharset_) == used) {
      line[used++] = '\r';
      line[used++] = '\n';
      printerPending_.resize(start + used);
      printerColumn_ = 1;
      return;
    }
    // Letters the charset writes otherwise: printed as one text, if no line
    // end stands among them (in CP437 every other byte goes as it is).
    if (plainRun(text, used, PrinterCharset::Cp437) == used) {
      char composed[kPrinterLineRoom];
      std::memcpy(composed, line, used);
      composed[used++] = '\r';
      composed[used++] = '\n';
      printerPending_.resize(start);
      printText(std::string_view(composed, used));
      return;
    }
  }
  printerPending_.resize(start);
  for (const PrinterPiece& piece : pieces) {
    if (piece.column > 0) printTab(piece.column);
    printText(piece.text);
  }
  printLine();
}

void TextConsole::flushPrinter() {
  if (printerPending_.empty()) return;
  std::size_t sent = printer_.write(printerPending_);
  if (sent > printerPending_.size()) sent = printerPending_.size();
  // What reached the printer is gone from the buffer, so a retry sends only the rest.
  printerPending_.erase(0, sent);
  if (!printerPending_.empty()) {
    const PrinterFailure failure = printer_.lastFailure();
    throw RunTimeError(failure.code, failure.detail);
  }
}

void TextConsole::sendPrinterOutputNow() noexcept {
  try {
    if (printerPending_.empty()) return;
    const std::size_t sent = printer_.writeNow(printerPending_);
    printerPending_.erase(0, std::min(sent, printerPending_.size()));
  } catch (...) {
    // Too late to tell anyone: the program is ending.
  }
}

void TextConsole::finishPrintJob() {
  flushPrinter();
  if (!printer_.finish()) {
    const PrinterFailure failure = printer_.lastFailure();
    throw RunTimeError(failure.code, failure.detail);
  }
}

}  // namespace vocabolo

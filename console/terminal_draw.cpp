// TerminalConsole's drawing: the 80x25 cells at the top left of the terminal,
// CP437 glyphs in Unicode, the PC palette in curses colours, one refresh a
// frame. Curses is handed only the cells that changed since the frame before
// (on each changed row, from the first changed cell to the last), so a key
// costs what it changes on the screen; after a resize, or the notice of a
// window too small, every cell again.
//
// Every frame ends in the terminal's normal attributes (under xterm
// ESC [ 39 ; 49 m ESC ( B ESC [ m, 14 bytes) and the next begins by setting
// its colours again: curses' doupdate goes back to normal attributes at the
// end of every update, so that other output meeting the screen finds it
// plain, and has no setting to keep it from that.
#include <curses.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/terminal_console.h"
#include "platform/cp437.h"

namespace vocabolo {

namespace {

// The PC palette's dark half in curses colours: black, blue, green, cyan,
// red, magenta, brown, light grey. Colours 8-15 are the same plus 8.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Eight-colour terminals have 64 pairs and pair 0 is fixed: it is made light
// grey on black, and the pair number of that combination (7) holds black on black.
short eightColourPair(int foreground, int background) {
  int index = background * 8 + (foreground & 7);
  if (index == 7) return 0;
  if (index == 0) return 7;
  return static_cast<short>(index);
}

short sixteenColourPair(int foreground, int background) {
  return static_cast<short>(1 + background * 16 + foreground);
}

}  // namespace

void TerminalConsole::startColours() {
  if (has_colors() && start_color() != ERR) {
    if (COLORS >= 16 && COLOR_PAIRS > 8 * 16) {
      colours_ = Colours::Sixteen;
      // What lies beside the 80x25 screen keeps the terminal's own colours.
      use_default_colors();
      for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 16; ++foreground) {
          init_pair(sixteenColourPair(foreground, background),
                    static_cast<short>(kCursesColour[foreground & 7] + (foreground & 8)),
                    kCursesColour[background]);
        }
      }
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      colours_ = Colours::Eight;
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 8; ++foreground) {
          short pair = eightColourPair(foreground, background);
          if (pair != 0) init_pair(pair, kCursesColour[foreground], kCursesColour[background]);
        }
      }
    }
  }
  // How each attribute byte is drawn, worked out once.
  for (int attribute = 0; attribute < 256; ++attribute) {
    const int foreground = attribute & 15;
    const int background = (attribute >> 4) & 7;
    attr_t look = (attribute & 0x80) != 0 ? A_BLINK : A_NORMAL;
    short pair = 0;
    switch (colours_) {
      case Colours::Sixteen:
        pair = sixteenColourPair(foreground, background);
        break;
      case Colours::Eight:
        pair = eightColourPair(foreground, background);
        if (foreground >= 8) look |= A_BOLD;
        break;
      case Colours::None:
        if (foreground >= 8) look |= A_BOLD;
        if (background != 0) look |= A_REVERSE;
        break;
    }
    looks_[attribute] = {look, pair};
  }
}

void TerminalConsole::present(const Screen& screen, const CursorState& cursor) {
  if (haveScreen_ && screen.memory() == shown_.memory() && cursor.row == cursor_.row &&
      cursor.column == cursor_.column && cursor.visible == cursor_.visible) {
    return;
  }
  shown_ = screen;
  cursor_ = cursor;
  haveScreen_ = true;
  draw();
}

void TerminalConsole::onResize() {
  // The terminal's contents after a resize are anyone's guess: paint it all.
  werase(stdscr);
  clearok(curscr, TRUE);
  drawnValid_ = false;
  draw();
}

void TerminalConsole::draw() {
  if (!windowBigEnough()) {
    drawTooSmallNotice();
    return;
  }
  if (!haveScreen_) return;
  constexpr int kRowBytes = kScreenColumns * 2;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (!drawnValid_) {
      drawCells(row, 1, kScreenColumns);
      continue;
    }
    const std::uint8_t* now = shown_.memory().data() + Screen::offsetOf(row, 1);
    const std::uint8_t* before = drawn_.memory().data() + Screen::offsetOf(row, 1);
    if (std::memcmp(now, before, kRowBytes) == 0) continue;
    int first = 0;
    while (now[2 * first] == before[2 * first] && now[2 * first + 1] == before[2 * first + 1]) {
      ++first;
    }
    int last = kScreenColumns - 1;
    while (now[2 * last] == before[2 * last] && now[2 * last + 1] == before[2 * last + 1]) --last;
    drawCells(row, first + 1, last + 1);
  }
  drawn_ = shown_;
  drawnValid_ = true;
  showCursor(cursor_.visible);
  wmove(stdscr, std::clamp(cursor_.row, 1, kScreenRows) - 1,
        std::clamp(cursor_.column, 1, kScreenColumns) - 1);
  wrefresh(stdscr);
}

void TerminalConsole::drawCells(int row, int first, int last) {
  cchar_t cells[kScreenColumns];
  for (int column = first; column <= last; ++column) {
    const Look& look = looks_[shown_.attribute(row, column)];
    const wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(shown_.character(row, column))),
                              L'\0'};
    setcchar(&cells[column - first], glyph, static_cast<attr_t>(look.attributes), look.pair,
             nullptr);
  }
  mvwadd_wchnstr(stdscr, row - 1, first - 1, cells, last - first + 1);
}

void TerminalConsole::drawTooSmallNotice() {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  char size[40];
  std::snprintf(size, sizeof size, "this one is %d x %d.", columns, rows);
  const std::string first = "vocabolo needs a window of at least 80 x 25;";
  werase(stdscr);
  drawnValid_ = false;
  wattrset(stdscr, A_NORMAL);
  if (static_cast<int>(first.size() + 1 + std::string(size).size()) <= columns) {
    mvwaddstr(stdscr, 0, 0, (first + " " + size).c_str());
  } else {
    mvwaddnstr(stdscr, 0, 0, first.c_str(), columns);
    if (rows > 1) mvwaddnstr(stdscr, 1, 0, size, columns);
  }
  showCursor(false);
  wrefresh(stdscr);
}

void TerminalConsole::showCursor(bool visible) {
  const int shape = visible ? 1 : 0;
  if (shape == cursorShape_) return;
  curs_set(shape);
  cursorShape_ = shape;
}

}  // namespace vocabolo

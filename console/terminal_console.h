// TerminalConsole: the real back end, on ncursesw for output. It draws the
// 80x25 screen with every CP437 code as its Unicode glyph and the 16-colour
// palette with blink, handing curses only the cells that changed since the
// last frame; reads the terminal's bytes itself and turns them into the
// program's keys with its own decoder (console/key_decoder.h), whatever the
// terminal description says; asks for a bigger window while the terminal is
// smaller than 80x25, redraws on resize, and gives the terminal back as it
// found it on every way out: normal end, exit(), an exception, SIGINT,
// SIGTERM, SIGHUP and the crash signals. While it runs Alt sends ESC first
// (console/mode_requests.h); the cursor keys' and the keypad's modes are
// never changed. A terminal that cannot place the cursor is refused.
//
// Keys typed while the window is too small are held and handed out in order
// once it is big enough again: nothing acts on a screen the user cannot see.
//
// Every curses call of the program is in console/terminal_*.cpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_backend.h"
#include "console/key_decoder.h"
#include "console/mode_requests.h"
#include "console/terminal_restore.h"

namespace vocabolo {

class TerminalConsole : public ConsoleBackend {
 public:
  // Takes over the terminal on standard input and output; throws
  // std::runtime_error when there is none to take.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void present(const Screen& screen, const CursorState& cursor) override;
  // Throws ProgramEnd{128 + signal} when SIGINT, SIGTERM or SIGHUP has arrived.
  std::string pollKey(int timeoutMs) override;
  // Looks for a key without waiting; one found is kept for the next pollKey.
  bool keyWaiting() override;
  void bell() override;
  void tone(int frequency, int ticks) override;

 private:
  enum class Colours { None, Eight, Sixteen };

  // How a cell's attribute byte is drawn.
  struct Look {
    unsigned long attributes;  // curses attr_t
    short pair;
  };

  void setLocale();
  void startCurses();
  void startColours();
  void armCrashReset();
  // Asks for the modes the program runs in (console/terminal_modes.cpp) and
  // registers giving them back.
  void askModes();
  void giveModesBack();
  // Reads the terminal, up to a little while after the questions, until it
  // has answered them; the keys typed meanwhile are dropped.
  void awaitAnswers();
  // Takes the answers that the decoder has found among the keys.
  void takeReports();
  // Decodes bytes read from the terminal at `now` into `keys`, and takes
  // the answers among them.
  void takeInput(std::string_view bytes, std::chrono::steady_clock::time_point now,
                 std::vector<std::string>& keys);
  void throwOnSignal() const;
  // Whether the first key of the queue may be handed out: not while the
  // window is too small.
  bool keyReady();
  // Waits up to timeoutMs (kNoTimeout: until they come) for the terminal's
  // bytes, or less when a sequence waits to be finished, and queues the
  // keys they make; returns when it queued one, the time ran out or the
  // window changed its size.
  void readTerminal(int timeoutMs);
  // Follows a change of the terminal's size, if one came; true when it did.
  bool takeResize();
  bool windowBigEnough() const;
  void onResize();
  void draw();
  // Hands curses the cells of `row` from `first` to `last` (counted from 1).
  void drawCells(int row, int first, int last);
  void drawTooSmallNotice();
  void showCursor(bool visible);

  TerminalRestore restore_;  // first in, last out: it undoes every step
  Colours colours_ = Colours::None;
  Look looks_[256] = {};
  Screen shown_;
  CursorState cursor_;
  bool haveScreen_ = false;
  Screen drawn_;             // what curses was last handed
  bool drawnValid_ = false;  // false: curses must be handed every cell
  int cursorShape_ = -1;     // what curs_set last set, -1 before the first
  TerminalKeyDecoder decoder_;
  // The keys decoded and not yet handed out, in the order they came: those
  // that keyWaiting saw, and those typed while the window is too small.
  std::deque<std::string> keys_;
  std::chrono::steady_clock::time_point lastRead_;
  ModeRequests modes_;
  std::chrono::steady_clock::time_point modesAsked_;
  std::string crashReset_;  // what a crash writes, but for the modes
};

}  // namespace vocabolo

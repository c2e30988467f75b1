// TerminalConsole: the real back end, on ncursesw. It draws the 80x25 screen
// with every CP437 code as its Unicode glyph and the 16-colour palette with
// blink, decodes the terminal's keys into what the program expects, asks for a
// bigger window while the terminal is smaller than 80x25, redraws on resize,
// and gives the terminal back as it found it on every way out: normal end,
// exit(), an exception, SIGINT, SIGTERM, SIGHUP and the crash signals.
//
// Keys typed while the window is too small are held and handed out in order
// once it is big enough again: nothing acts on a screen the user cannot see.
//
// Every curses call of the program is in console/terminal_*.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "console/console_backend.h"
#include "console/terminal_restore.h"
#include "platform/cp437.h"

namespace vocabolo {

// What one key means to the program: a curses key code (KEY_F(1), ...) when
// `isKeyCode`, else a Unicode character. Returns "" for keys the program does
// not know and for characters that code page 437 does not hold.
std::string decodeTerminalKey(bool isKeyCode, std::uint32_t value);

// Turns what curses reads (wgetch) into the program's keys. Curses gives key
// codes whole and the terminal's other bytes one by one; those are put
// together here as UTF-8, which the terminal speaks, so a character whose
// bytes come in two reads (a slow link, a paste cut in two) still arrives
// whole, as a character finished by a dead key or a compose sequence does.
class TerminalKeyDecoder {
 public:
  // `value` as wgetch returned it, a byte or a key code (not ERR). Returns
  // the key, or "" while a character is unfinished and for keys that type
  // nothing. A key code drops an unfinished character.
  std::string take(int value);
  // The first bytes of a character are in, the rest still to come.
  bool midCharacter() const { return utf8_.midCharacter(); }

 private:
  Utf8Decoder utf8_;
};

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

  void setLocale();
  void startCurses();
  void startColours();
  void armCrashReset();
  void throwOnSignal() const;
  // One key from the terminal within timeoutMs, or "" (a resize, a key the
  // program does not know, a key held while the window is too small).
  std::string readKey(int timeoutMs);
  bool windowBigEnough() const;
  void onResize();
  void draw();
  void drawTooSmallNotice();
  void showCursor(bool visible);

  TerminalRestore restore_;  // first in, last out: it undoes every step
  Colours colours_ = Colours::None;
  Screen shown_;
  CursorState cursor_;
  bool haveScreen_ = false;
  int cursorShape_ = -1;  // what curs_set last set, -1 before the first
  std::deque<std::string> heldKeys_;
  TerminalKeyDecoder keys_;
  std::deque<std::string> aheadKeys_;  // found by keyWaiting, not yet handed out
};

}  // namespace vocabolo

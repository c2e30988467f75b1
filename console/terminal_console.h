// TerminalConsole: the real back end, on ncursesw. It draws the 80x25 screen
// with every CP437 code as its Unicode glyph and the 16-colour palette with
// blink, decodes the terminal's keys into what the program expects, asks for a
// bigger window while the terminal is smaller than 80x25, redraws on resize,
// and gives the terminal back as it found it on every way out: normal end,
// an exception, SIGINT, SIGTERM, SIGHUP and the crash signals.
//
// Every curses call of the program is in terminal_console.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "console/console_backend.h"

namespace vocabolo {

class TerminalConsole : public ConsoleBackend {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void present(const Screen& screen, const CursorState& cursor) override;
  // Throws ProgramEnd when SIGINT, SIGTERM or SIGHUP has arrived.
  std::string pollKey(int timeoutMs) override;
  void bell() override;
  void tone(int frequency, int ticks) override;

 private:
  void draw();
  void drawTooSmallNotice();

  Screen shown_;
  CursorState cursor_;
  bool haveScreen_ = false;
};

// What one key read from curses (get_wch) means to the program: `isKeyCode`
// when get_wch said KEY_CODE_YES. Returns "" for keys the program does not know.
std::string decodeTerminalKey(bool isKeyCode, std::uint32_t value);

}  // namespace vocabolo

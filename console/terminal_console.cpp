// TerminalConsole's set-up, keys and sound; the drawing is in terminal_draw.cpp.
#include "console/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/end_request.h"

namespace vocabolo {

namespace {

// Short enough that a lone Escape feels immediate, long enough for the rest
// of an escape sequence to arrive over a local or ssh connection.
constexpr int kEscapeDelayMs = 25;
constexpr double kTicksPerSecond = 18.2;
constexpr int kSilentFrequency = 20000;
// Keys typed into a window too small to show the screen wait here.
constexpr std::size_t kMaxHeldKeys = 256;

// Home and End have several spellings among terminals and multiplexers, and a
// terminal description names one: tmux sends ESC [1~ for Home even when the
// pane claims to be an xterm, whose description says ESC OH.
struct ExtraKey {
  const char* sequence;
  int keyCode;
};
constexpr ExtraKey kExtraKeys[] = {
    {"\x1b[1~", KEY_HOME}, {"\x1b[7~", KEY_HOME}, {"\x1b[H", KEY_HOME}, {"\x1bOH", KEY_HOME},
    {"\x1b[4~", KEY_END},  {"\x1b[8~", KEY_END},  {"\x1b[F", KEY_END},  {"\x1bOF", KEY_END},
};

bool codesetIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr) return false;
  std::string_view name = codeset;
  return name == "UTF-8" || name == "utf-8" || name == "UTF8" || name == "utf8";
}

// The terminfo string `name` without its padding ("$<5>"), or "" when the
// terminal has none.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

}  // namespace

TerminalConsole::TerminalConsole() : restore_(STDIN_FILENO, STDOUT_FILENO) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  setLocale();
  startCurses();
  startColours();
  armCrashReset();
}

TerminalConsole::~TerminalConsole() {
  restore_.restoreNow();
}

// Only the character handling follows the environment: the program's own
// numbers and texts are built in, so parsing and formatting stay in C.
void TerminalConsole::setLocale() {
  const char* before = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = before != nullptr ? before : "C";
  restore_.onUndo([saved] { std::setlocale(LC_CTYPE, saved.c_str()); });
  std::setlocale(LC_CTYPE, "");
  if (codesetIsUtf8()) return;
  // tmux sessions and CI jobs often run in the C locale; the glyphs need UTF-8.
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) != nullptr && codesetIsUtf8()) return;
  }
}

void TerminalConsole::startCurses() {
  SCREEN* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) {
    const char* name = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot drive the terminal \"") +
                             (name != nullptr ? name : "") + "\"");
  }
  restore_.onUndo([terminal] {
    endwin();
    delscreen(terminal);
  });
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  restore_.onUndo([] { keypad(stdscr, FALSE); });
  for (const ExtraKey& key : kExtraKeys) {
    if (key_defined(key.sequence) == 0) define_key(key.sequence, key.keyCode);
  }
  // A user's own ESCDELAY has been read by curses already.
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
  showCursor(false);
  restore_.onUndo([] { curs_set(1); });
}

void TerminalConsole::armCrashReset() {
  // Leave the alternate screen, show the cursor, reset the attributes and
  // colours, keypad off: what endwin would do, computed now because a crash
  // handler cannot ask curses.
  std::string reset;
  for (const char* name : {"rmcup", "cnorm", "sgr0", "op", "rmkx"}) reset += capability(name);
  restore_.setCrashReset(reset);
}

void TerminalConsole::throwOnSignal() const {
  endIfRequested();
}

bool TerminalConsole::windowBigEnough() const {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  return rows >= kScreenRows && columns >= kScreenColumns;
}

std::string TerminalConsole::pollKey(int timeoutMs) {
  throwOnSignal();
  if (!aheadKeys_.empty()) {
    std::string key = std::move(aheadKeys_.front());
    aheadKeys_.pop_front();
    return key;
  }
  return readKey(timeoutMs);
}

bool TerminalConsole::keyWaiting() {
  if (!aheadKeys_.empty()) return true;
  // A pasted accented letter comes in up to four bytes: the bytes already
  // there make one key waiting.
  constexpr int kLongestCharacter = 4;
  for (int byte = 0; byte < kLongestCharacter; ++byte) {
    std::string key = readKey(0);
    if (!key.empty()) {
      aheadKeys_.push_back(std::move(key));
      return true;
    }
    if (!keys_.midCharacter()) return false;
  }
  return false;
}

std::string TerminalConsole::readKey(int timeoutMs) {
  if (!heldKeys_.empty() && windowBigEnough()) {
    std::string key = std::move(heldKeys_.front());
    heldKeys_.pop_front();
    return key;
  }
  wtimeout(stdscr, std::max(timeoutMs, 0));
  // Byte by byte: get_wch would lose the first bytes of a character whose
  // last byte comes after the timeout.
  const int value = wgetch(stdscr);
  throwOnSignal();
  if (value == ERR) return {};
  if (value == KEY_RESIZE) {
    onResize();
    return {};
  }
  std::string key = keys_.take(value);
  if (key.empty() || windowBigEnough()) return key;
  if (heldKeys_.size() < kMaxHeldKeys) heldKeys_.push_back(std::move(key));
  return {};
}

void TerminalConsole::bell() {
  beep();
}

void TerminalConsole::tone(int frequency, int ticks) {
  if (frequency < kSilentFrequency) beep();
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(ticks / kTicksPerSecond));
  // Slept in slices, so that a SIGTERM does not wait for a long tone to end.
  constexpr auto kSlice = std::chrono::milliseconds(20);
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    if (TerminalRestore::pendingSignal() != 0) return;
    std::this_thread::sleep_for(std::min<Clock::duration>(end - now, kSlice));
  }
}

}  // namespace vocabolo

// TerminalConsole's set-up and sound; the keys are in terminal_keys.cpp, the
// drawing in terminal_draw.cpp.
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

constexpr double kTicksPerSecond = 18.2;
constexpr int kSilentFrequency = 20000;

// The escape delay: the user's own ESCDELAY (milliseconds, as curses reads
// it), else the decoder's.
int escapeDelayMs() {
  const char* value = std::getenv("ESCDELAY");
  if (value != nullptr && *value != '\0') {
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    if (*end == '\0' && ms >= 0 && ms <= 60000) return static_cast<int>(ms);
  }
  return TerminalKeyDecoder::kDefaultEscapeDelayMs;
}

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

// The cursor keys' and the keypad's modes stay as the terminal was found
// in: the key decoder reads the keys in either, so the program never changes
// them. Curses, though, sends rmkx at its every end (ESC [ ? 1 l ESC > under
// xterm), whatever the modes were, which would leave a terminal found in
// application mode in normal mode: the string is emptied in the description
// curses loaded for this run (tigetstr hands out curses' own copy of it).
void leaveKeypadAlone() {
  char* reset = tigetstr("rmkx");
  if (reset != nullptr && reset != reinterpret_cast<char*>(-1)) reset[0] = '\0';
}

}  // namespace

TerminalConsole::TerminalConsole()
    : restore_(STDIN_FILENO, STDOUT_FILENO),
      decoder_(escapeDelayMs()),
      lastRead_(std::chrono::steady_clock::now()) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  setLocale();
  startCurses();
  startColours();
  armCrashReset();
  askModes();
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
  const char* name = std::getenv("TERM");
  const std::string refusal =
      std::string("cannot drive the terminal \"") + (name != nullptr ? name : "") + "\"";
  SCREEN* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) throw std::runtime_error(refusal);
  if (capability("cup").empty()) {
    // A terminal that cannot place the cursor (dumb, a printing terminal)
    // cannot show the screen; it is let go before anything is written.
    delscreen(terminal);
    throw std::runtime_error(refusal + ": it cannot place the cursor");
  }
  leaveKeypadAlone();
  restore_.onUndo([terminal] {
    endwin();
    delscreen(terminal);
  });
  raw();
  noecho();
  nonl();
  // The keys are read here, not by curses (no keypad, no wgetch): curses
  // must not look at the input either, or it would cut frames short while
  // keys wait (its typeahead check).
  typeahead(-1);
  showCursor(false);
  restore_.onUndo([] { curs_set(1); });
}

void TerminalConsole::armCrashReset() {
  // Leave the alternate screen, show the cursor, reset the attributes and
  // colours: what endwin would do, computed now because a crash handler
  // cannot ask curses; then the modes back as far as the terminal has told
  // them (set again whenever an answer changes them).
  if (crashReset_.empty()) {
    for (const char* name : {"rmcup", "cnorm", "sgr0", "op"}) crashReset_ += capability(name);
  }
  restore_.setCrashReset(modes_.endBytes() + crashReset_);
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

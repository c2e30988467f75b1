// ScriptConsole: the test back end. Keys come from a script; a virtual clock
// moves on with every poll and tone, so pauses cost no real time. While a
// poll waits through a wait of the script, the clock moves on in steps of
// 20 ms (the last one cut short where the poll's timeout ends first), and
// the wait is over at the first step that reaches its end: the script's
// keys come on that step, as a keyboard looked at every 20 ms would give
// them. A poll that gets no key takes its whole timeout, a poll that does
// not wait takes 0.1 ms, a tone its ticks / 18.2 seconds. Tones, bells and
// presents are recorded, and the screen as it was last presented is kept.
// When the program waits for a key (a poll with a timeout, or none) and the
// script has run out, the poll throws ScriptEnded, which ends the program so
// that a test can look at the screen and the files; a poll that does not
// wait just finds no key, so loops that peek at the keyboard still finish.
//
// Typed keys come one at a time, as from a person: the next one is never
// waiting while the program handles one. Pasted keys come in one burst: while
// one is handled the rest of the paste already waits.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_backend.h"
#include "console/printer_port.h"
#include "platform/clock.h"

namespace vocabolo {

struct ScriptEnded {};

class ScriptConsole : public ConsoleBackend, public Clock {
 public:
  struct Tone {
    int frequency;
    int ticks;
  };

  explicit ScriptConsole(CalendarDate date = {2026, 12, 20}, double startSeconds = 36000.0);

  // --- the script ---
  // Each byte is one key ("\r" Enter, "\x1b" Escape, "\x08" Backspace).
  ScriptConsole& type(std::string_view keys);
  // Each character of UTF-8 `text` is one key, as the terminal gives it: its
  // CP437 code (ASCII as itself), a capital that the code page lacks its
  // stand-in ("E'" for È); any other character that code page 437 does not
  // hold gives no key at all.
  ScriptConsole& typeUtf8(std::string_view text);
  // One key as inkey returns it, e.g. extendedKey(scan::kF1).
  ScriptConsole& key(std::string key);
  // Keys that arrive together, as from a paste or a fast typist.
  ScriptConsole& paste(std::string_view keys);
  // One key that arrives together with the key before it.
  ScriptConsole& keyWithTheLast(std::string key);
  // The terminal changed its size: to the program, one poll that finds no key.
  ScriptConsole& resize();
  // Runs `action` when the script reaches it (to make a fault at that point,
  // say); an exception from it comes out of the poll.
  ScriptConsole& act(std::function<void()> action);
  // No key is given until the virtual clock has moved on by `seconds` from
  // the moment the script reaches the wait.
  ScriptConsole& wait(double seconds);
  bool scriptEmpty() const { return script_.empty(); }

  // --- ConsoleBackend ---
  void present(const Screen& screen, const CursorState& cursor) override;
  std::string pollKey(int timeoutMs) override;
  bool keyWaiting() override;
  void bell() override { ++bells_; }
  void tone(int frequency, int ticks) override;

  // --- Clock ---
  CalendarDate today() override { return date_; }
  double secondsSinceMidnight() override { return now_; }
  std::chrono::nanoseconds steadyNow() override { return steady_; }

  // --- what happened ---
  const std::vector<Tone>& tones() const { return tones_; }
  int bells() const { return bells_; }
  int presents() const { return presents_; }
  // The screen as the last present showed it (blank before the first).
  const Screen& presented() const { return presented_; }
  void clearRecords();

 private:
  enum class Kind { Key, Wait, Resize, Action };
  struct Item {
    Kind kind = Kind::Key;
    std::string key;
    bool pasted = false;  // a key that arrived with the one before it
    double until = 0.0;   // for a wait: relative seconds, made absolute when reached
    bool started = false;
    std::function<void()> action;
  };

  // Moves the virtual clock on; the time of day wraps at midnight, waits
  // count on `elapsed_`, which does not.
  void advance(double seconds);

  CalendarDate date_;
  double now_;
  double elapsed_ = 0.0;
  std::chrono::nanoseconds steady_{0};  // the same time, counted whole
  std::deque<Item> script_;
  std::vector<Tone> tones_;
  int bells_ = 0;
  int presents_ = 0;
  Screen presented_;
};

// A printer that keeps what it is sent; it can be told to fail.
class MemoryPrinter : public PrinterPort {
 public:
  std::size_t write(std::string_view bytes) override;
  bool finish() override { return !failing_; }

  const std::string& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }
  // From now on the printer takes `acceptBeforeFailing` more bytes and then
  // fails every write, until repair().
  void failAfter(long acceptBeforeFailing) {
    failAfter_ = acceptBeforeFailing;
    failing_ = true;
  }
  void repair() { failing_ = false; }

 private:
  std::string bytes_;
  long failAfter_ = 0;
  bool failing_ = false;
};

}  // namespace vocabolo

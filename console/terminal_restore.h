// TerminalRestore: gives the terminal back as the program found it, on every
// way out. Each step of the terminal's set-up registers how to reverse itself;
// the steps are reversed, last first and only once, by the destructor or, when
// the program leaves through exit(), by an atexit hook.
//
// While it lives it also watches the signals. SIGINT, SIGTERM and SIGHUP are
// only recorded, as a request to end (platform/end_request.h), so that the
// key poll, or whatever else the program waits for, can end the program
// through its normal path, which closes the files. A crash signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) writes the crash reset sequence to the
// terminal, puts back the terminal modes saved at construction and dies of the
// same signal as it would have; that handler does only async-signal-safe work.
// SIGWINCH, the terminal's new size, is only recorded too, for the console
// to take when it next looks for keys.
//
// It knows nothing of curses: the console hands it the reset bytes.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace vocabolo {

class TerminalRestore {
 public:
  // Saves the terminal modes of inputFd and installs the signal handlers; the
  // crash reset sequence goes to outputFd. One may live at a time.
  TerminalRestore(int inputFd, int outputFd);
  ~TerminalRestore();
  TerminalRestore(const TerminalRestore&) = delete;
  TerminalRestore& operator=(const TerminalRestore&) = delete;

  // Registers how to reverse the step just taken.
  void onUndo(std::function<void()> undo);
  // The bytes a crash writes before dying (give back the terminal's modes,
  // leave the alternate screen, show the cursor, reset the attributes and
  // colours); at most 511 are kept.
  void setCrashReset(std::string_view bytes);
  // Reverses every step now; later calls (and the destructor) do nothing more.
  void restoreNow() noexcept;

  // The SIGINT, SIGTERM or SIGHUP that has arrived, or 0.
  static int pendingSignal();
  // Whether the terminal has changed its size since the last call.
  static bool takeResize();

 private:
  std::vector<std::function<void()>> undo_;
};

}  // namespace vocabolo

// What a TextConsole needs from the device behind it: a tiny surface that a
// real terminal and a test script both provide.
#pragma once

#include <string>

#include "console/screen.h"

namespace vocabolo {

struct CursorState {
  int row = 1;
  int column = 1;
  bool visible = false;
};

class ConsoleBackend {
 public:
  // A timeout of pollKey: wait as long as it takes.
  static constexpr int kNoTimeout = -1;

  virtual ~ConsoleBackend() = default;
  // Shows the screen and the cursor.
  virtual void present(const Screen& screen, const CursorState& cursor) = 0;
  // Waits up to timeoutMs (0: not at all; kNoTimeout: as long as it takes)
  // for a key and returns it as the program sees it: one character, code 0
  // plus the PC scan code for an extended key, or "" when no key came in
  // time or the wait ended early (the terminal changed its size).
  virtual std::string pollKey(int timeoutMs) = 0;
  // Whether a key has arrived that pollKey has not handed out yet (typed
  // ahead or pasted); it does not take the key.
  virtual bool keyWaiting() = 0;
  // The bell.
  virtual void bell() = 0;
  // A tone of `frequency` Hz for `ticks` clock ticks (18.2 a second); takes
  // that long. 20,000 Hz and above are silent pauses.
  virtual void tone(int frequency, int ticks) = 0;
};

}  // namespace vocabolo

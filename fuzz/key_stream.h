// How the keys target reads its bytes: one after the other, each byte (with
// the bytes after it, for some) is one item of the script the program runs
// on. Keys come as the terminal would deliver them:
//
//   00-7F   the terminal's byte as a key (printable, Enter, Backspace as 8
//           or 127, Escape, Ctrl+T and the other control codes)
//   80-BF   an extended key: a function key, an arrow, Home, End, PgUp,
//           PgDn, Insert, Delete (code 0 and the PC scan code)
//   C2-F4   the start of a UTF-8 character, with its continuation bytes: the
//           character in code page 437, or nothing when it has no place there
//   C0 n    a pause of n / 8 seconds with no key
//   C1      the terminal changes its size
//   F5 n    the (n % 16 + 1)-th change to the files from here fails, with an
//           error code picked by n / 16
//   F6 n    the program stops right after the (n % 16 + 1)-th change
//   F7 n    the printer takes n * 8 more bytes, then fails until repaired
//   F8      the printer is repaired
//   F9, FA  the keys that follow are pasted (arrive together, without a
//           pause) / typed (each after a poll that finds no key: the default)
//   FB n    a key that a terminal's modifiers give: Alt with a letter (scan
//           codes 16-50, n < 35), or Shift, Ctrl or Alt with a function or
//           cursor key (84-163)
//   FC-FF   Enter
#pragma once

#include <functional>

#include "console/script_console.h"
#include "fuzz/fuzz_input.h"

namespace vocabolo::fuzz {

// What the fault items do; the target connects them to its file layer and
// printer. Each runs when the program reaches its place in the script.
struct FaultHooks {
  std::function<void(int change, int code)> failChange;
  std::function<void(int change)> stopAfterChange;
  std::function<void(long bytes)> printerFails;
  std::function<void()> printerRepaired;
};

// Reads the rest of `input` into `script`.
void scriptFromBytes(FuzzInput& input, ScriptConsole& script, const FaultHooks& hooks);

}  // namespace vocabolo::fuzz

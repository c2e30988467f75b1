// ModeRequests: the modes the program asks of the terminal while it runs,
// and how it gives them back at the end.
//
// Alt must send ESC before its key (xterm's metaSendsEscape, mode 1036):
// xterm's default sends Alt+a as á and Alt+1 as ±, which nobody can tell
// from typing. Before setting the mode the program asks for its state
// (DECRQM), then for the device attributes, which every terminal answers,
// and answers in turn: once that answer is in, a terminal that said
// nothing of the mode cannot tell it. The end gives back the state the
// terminal told; one that could not tell, or has not answered by then,
// gets the mode reset, which is xterm's default, and which a terminal that
// does not know the mode passes over.
//
// The cursor keys' mode (DECCKM) and the keypad's (DECKPAM) are not asked
// for at all: the key decoder reads the keys in either, so the program
// leaves them as it found them, whatever the terminal can tell of them.
#pragma once

#include <string>

#include "console/key_decoder.h"

namespace vocabolo {

class ModeRequests {
 public:
  static constexpr int kMetaSendsEscape = 1036;

  // Written once at the start: the question of the mode's state, the mode
  // set, the question of the device attributes.
  static std::string startBytes();
  // Takes an answer of the terminal; true when it changes endBytes.
  bool take(const TerminalReport& report);
  // The terminal has answered all it was asked (what it could).
  bool answered() const { return answered_; }
  // What gives the terminal its modes back, as far as it has told them.
  std::string endBytes() const;

 private:
  int metaSendsEscape_ = -1;  // DECRQM's state of the mode; -1 untold
  bool answered_ = false;
};

}  // namespace vocabolo

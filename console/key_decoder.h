// TerminalKeyDecoder: the bytes a terminal sends, as the keys of a PC
// keyboard that the program knows (one character; code 0 and the PC scan
// code for an extended key). It is a pure function of the bytes and of the
// time between reads, tested with tables of byte strings, and asks no
// terminal description: it knows what xterm (in normal and in application
// cursor mode), VT220, rxvt, the Linux console, PuTTY, tmux and screen send
// for the cursor keys, Home, End, Insert, Delete, PgUp, PgDn and F1-F12,
// with Shift, Ctrl and Alt, and it knows the shape of every control
// sequence (CSI: ESC [, parameters, intermediates, a final byte; SS3: ESC O
// and one byte; the Linux console's ESC [ [ and a letter), so that any
// complete sequence is one key: a known one the PC key it stands for, any
// other (a key it does not know, a mouse or focus report, the marks around
// a bracketed paste) nothing. Nothing in a sequence is ever typed.
//
// Escape alone is Escape once no byte has followed it for the escape delay.
// Escape followed at once by a key is that key with Alt, as the PC knows it:
// Alt+letter and Alt+digit are code 0 and their PC scan codes, which every
// prompt passes over as it passes over any extended key, yet which, like any
// key, close a help window and end a pause; Alt with other characters gives
// nothing. Escape Escape left alone is two Escapes.
//
// Characters arrive as UTF-8, whole even when their bytes come in two
// reads. A letter followed in the same read by combining marks (accents
// written apart) is composed first (platform/unicode_nfc.h); a mark
// that comes in a later read than its letter has nothing to join and, as
// code page 437 has no such mark, gives no key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8.h"

namespace vocabolo {

// The key of a typed character: Backspace (8 or 127) is 8, Enter (CR or LF)
// 13, the other control codes themselves except code 0 (which would read as
// the start of an extended key: none), a character that code page 437
// holds its code, a capital that it lacks its stand-in ("E'" for È, one key
// of two characters, platform/cp437_stand_in.h); any other character none
// ("").
std::string keyOfCharacter(char32_t character);

class TerminalKeyDecoder {
 public:
  // Long enough for the rest of a sequence to follow its Escape over a local
  // or ssh connection, short enough that a lone Escape feels immediate.
  static constexpr int kDefaultEscapeDelayMs = 25;

  explicit TerminalKeyDecoder(int escapeDelayMs = kDefaultEscapeDelayMs);

  // The bytes of one read, `sinceLastMs` after the read before it; appends
  // the keys they finish. A sequence left unfinished by that earlier read is
  // over first when the escape delay has passed since.
  void take(std::string_view bytes, int sinceLastMs, std::vector<std::string>& keys);
  // No byte has come for `sinceLastMs` since the last read: once that is the
  // escape delay, an unfinished sequence is over (appends a lone Escape's key).
  void wait(int sinceLastMs, std::vector<std::string>& keys);
  // How much longer an unfinished sequence waits for its next byte; -1 when
  // nothing waits on the clock (a character cut in two waits for its bytes).
  int waitLeft(int sinceLastMs) const;
  // The first bytes of a character are in, the rest still to come.
  bool midCharacter() const;

 private:
  enum class State {
    Ground,
    Escape,        // ESC
    EscapeEscape,  // ESC ESC: an Escape, or Alt with a sequence
    Csi,           // ESC [ ...
    LinuxKey,      // ESC [ [: one letter to come
    Ss3,           // ESC O ...
    Mouse,         // ESC [ M: three bytes of a mouse report to come
    AltCharacter,  // ESC and the first bytes of a character
  };

  void takeByte(std::uint8_t byte, std::vector<std::string>& keys);
  void ground(std::uint8_t byte, std::vector<std::string>& keys);
  void afterEscape(std::uint8_t byte, std::vector<std::string>& keys);
  void withAlt(std::uint8_t byte, std::vector<std::string>& keys);
  void sequence(std::uint8_t byte, std::vector<std::string>& keys);
  void begin(State state, bool alt);
  // A byte that no sequence may hold ends the one under way unfinished,
  // and counts for itself.
  void cut(std::uint8_t byte, std::vector<std::string>& keys);
  void expire(std::vector<std::string>& keys);
  void finishCsi(std::uint8_t final, std::vector<std::string>& keys);
  void finishSs3(std::uint8_t final, std::vector<std::string>& keys);
  void flushText(std::vector<std::string>& keys);

  int escapeDelayMs_;
  State state_ = State::Ground;
  bool alt_ = false;           // the sequence came after a second ESC
  std::string parameters_;     // parameter and intermediate bytes
  bool intermediate_ = false;  // an intermediate byte came
  bool overlong_ = false;      // more parameters than any key has
  int mouseBytesLeft_ = 0;
  Utf8Decoder utf8_;
  std::u32string text_;  // characters of this read not yet handed out
};

}  // namespace vocabolo

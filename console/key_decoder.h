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
// The strings a terminal sends of itself (OSC: ESC ], DCS: ESC P, and SOS,
// PM and APC: ESC X, ESC ^, ESC _), a colour's value or a setting's, are
// swallowed whole up to their end (BEL or ST, ESC \), however many reads
// bring them; a byte no such string holds (a control code) ends one early and
// counts for itself, and one longer than any terminal's answer ends at
// that bound; ESC P or ESC X left alone is Alt with its letter, as ESC O is
// Alt+O. Answers the program asked for (the state of a mode, DECRQM's
// CSI ? mode ; state $ y, and the device attributes, CSI ? ... c) are handed
// to the console as reports, never as keys.
//
// Escape alone is Escape once no byte has followed it for the escape delay.
// Escape followed at once by a key is that key with Alt, as the PC knows it:
// Alt+letter and Alt+digit are code 0 and their PC scan codes, which every
// prompt passes over as it passes over any extended key, yet which, like any
// key, close a help window and end a pause; Alt with other characters gives
// nothing. Escape Escape left alone is two Escapes.
//
// Only that first gap can split a key: once ESC [ or ESC O (or the start of
// any other sequence or string) is in, the rest of it has the longer
// sequence delay between its bytes, so that a slow link that spaces them out
// still gives one key.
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

// What the terminal says of itself, in answer to the program's questions.
struct TerminalReport {
  enum class Kind {
    ModeState,         // DECRQM's answer: `mode` is in `state`
    DeviceAttributes,  // the answer to the device attributes question
  };
  Kind kind;
  int mode = 0;
  // 0 the terminal does not know the mode, 1 set, 2 reset, 3 always set,
  // 4 always reset.
  int state = 0;

  friend bool operator==(const TerminalReport&, const TerminalReport&) = default;
};

class TerminalKeyDecoder {
 public:
  // Long enough for the rest of a sequence to follow its Escape over a local
  // or ssh connection, short enough that a lone Escape feels immediate.
  static constexpr int kDefaultEscapeDelayMs = 25;
  // Between the bytes of a sequence already begun: long enough for a slow
  // link; only a sequence left unfinished waits it out.
  static constexpr int kSequenceDelayMs = 100;

  // The escape delay; the sequence delay is kSequenceDelayMs, or the escape
  // delay where that is longer.
  explicit TerminalKeyDecoder(int escapeDelayMs = kDefaultEscapeDelayMs);

  // The bytes of one read, `sinceLastMs` after the read before it; appends
  // the keys they finish. A sequence left unfinished by that earlier read is
  // over first when its delay (the escape delay after a lone ESC, the
  // sequence delay inside a sequence) has passed since.
  void take(std::string_view bytes, int sinceLastMs, std::vector<std::string>& keys);
  // No byte has come for `sinceLastMs` since the last read: once that is its
  // delay, an unfinished sequence is over (appends a lone Escape's key).
  void wait(int sinceLastMs, std::vector<std::string>& keys);
  // How much longer an unfinished sequence waits for its next byte; -1 when
  // nothing waits on the clock (a character cut in two waits for its bytes).
  int waitLeft(int sinceLastMs) const;
  // The first bytes of a character are in, the rest still to come.
  bool midCharacter() const;
  // The reports that the bytes taken so far finished, in order, once each.
  std::vector<TerminalReport> takeReports();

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
    String,        // ESC ], ESC P, ESC X, ESC ^ or ESC _ and what followed
    StringEscape,  // an ESC inside a string: ST (ESC \) if a backslash follows
  };

  void takeByte(std::uint8_t byte, std::vector<std::string>& keys);
  void ground(std::uint8_t byte, std::vector<std::string>& keys);
  void afterEscape(std::uint8_t byte, std::vector<std::string>& keys);
  void withAlt(std::uint8_t byte, std::vector<std::string>& keys);
  void sequence(std::uint8_t byte, std::vector<std::string>& keys);
  void begin(State state, bool alt);
  void beginString(std::uint8_t introducer);
  void inString(std::uint8_t byte, std::vector<std::string>& keys);
  // Whether the CSI sequence ending in `final` answers a question; if so it
  // is kept as a report.
  bool takeReport(std::uint8_t final, std::vector<std::string>& keys);
  // How long the state waits for its next byte.
  int delayMs() const;
  // A byte that no sequence may hold ends the one under way unfinished,
  // and counts for itself.
  void cut(std::uint8_t byte, std::vector<std::string>& keys);
  void expire(std::vector<std::string>& keys);
  void finishCsi(std::uint8_t final, std::vector<std::string>& keys);
  void finishSs3(std::uint8_t final, std::vector<std::string>& keys);
  void flushText(std::vector<std::string>& keys);

  int escapeDelayMs_;
  int sequenceDelayMs_;
  State state_ = State::Ground;
  bool alt_ = false;           // the sequence came after a second ESC
  std::string parameters_;     // parameter and intermediate bytes
  bool intermediate_ = false;  // an intermediate byte came
  bool overlong_ = false;      // more parameters than any key has
  int mouseBytesLeft_ = 0;
  std::uint8_t introducer_ = 0;  // the string's: ], P, X, ^ or _
  std::size_t stringBytes_ = 0;  // how many the string has held
  std::vector<TerminalReport> reports_;
  Utf8Decoder utf8_;
  std::u32string text_;  // characters of this read not yet handed out
};

}  // namespace vocabolo

#include "console/key_decoder.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "console/control_codes.h"
#include "console/keys.h"
#include "platform/cp437.h"
#include "platform/unicode_nfc.h"

namespace vocabolo {

namespace {

// More parameter bytes than any key has: a longer sequence is no key.
constexpr std::size_t kMostParameters = 16;
// More than any answer of a terminal holds (a colour, a setting, a title):
// a longer string is none, and what follows it is typed again.
constexpr std::size_t kMostStringBytes = 4096;

// The second byte of ESC ] (OSC), ESC P (DCS), ESC X (SOS), ESC ^ (PM) and
// ESC _ (APC): a string up to BEL or ST follows.
bool opensString(std::uint8_t byte) {
  return byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_';
}

// The modifiers of a key, as xterm's parameter counts them less one.
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;

enum Key {
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kHome,
  kUp,
  kPageUp,
  kLeft,
  kRight,
  kEnd,
  kDown,
  kPageDown,
  kInsert,
  kDelete,
  kNoKey
};

// The PC's scan code of each key (in the order of Key), alone and with
// Shift, Ctrl or Alt, as the BIOS of an enhanced keyboard reports them. The
// PC gives Alt before Ctrl before Shift; Shift leaves the cursor keys alone.
struct PcCodes {
  int plain, shift, ctrl, alt;
};
constexpr PcCodes kPcCodes[kNoKey] = {
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
    {71, 71, 119, 151}, {72, 72, 141, 152}, {73, 73, 132, 153},   {75, 75, 115, 155},
    {77, 77, 116, 157}, {79, 79, 117, 159}, {80, 80, 145, 160},   {81, 81, 118, 161},
    {82, 82, 146, 162}, {83, 83, 147, 163},
};

std::string pcKey(Key key, int modifiers) {
  if (key == kNoKey) return {};
  const PcCodes& codes = kPcCodes[key];
  const int code = (modifiers & (kAlt | kMeta)) != 0 ? codes.alt
                   : (modifiers & kCtrl) != 0        ? codes.ctrl
                   : (modifiers & kShift) != 0       ? codes.shift
                                                     : codes.plain;
  return extendedKey(code);
}

// Alt with a letter or a digit: the PC's scan code of that key (the row of
// Q to P is 16-25, A to L 30-38, Z to M 44-50; Alt+1 to Alt+0 120-129).
std::string altKey(std::uint8_t character) {
  constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr int kRowStarts[] = {16, 30, 44};
  const char lower =
      static_cast<char>(character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character);
  for (int row = 0; row < 3; ++row) {
    const std::size_t at = kRows[row].find(lower);
    if (at != std::string_view::npos) return extendedKey(kRowStarts[row] + static_cast<int>(at));
  }
  if (character >= '1' && character <= '9') return extendedKey(120 + character - '1');
  if (character == '0') return extendedKey(129);
  if (character == '-') return extendedKey(130);
  if (character == '=') return extendedKey(131);
  return {};
}

// The keys of "ESC [ n ~" (VT220, xterm, rxvt, the Linux console, PuTTY,
// screen, tmux): 1 and 7 Home, 4 and 8 End, 11-15 F1-F5 (rxvt, PuTTY),
// 17-21 F6-F10, 23 and 24 F11 and F12.
Key numberedKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kInsert;
    case 3:
      return kDelete;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPageUp;
    case 6:
      return kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<Key>(kF1 + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<Key>(kF6 + number - 17);
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return kNoKey;
  }
}

// The final letters of the cursor keys and of F1-F4 after CSI 1 ; or SS3.
Key letterKey(std::uint8_t final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return kF1;
    case 'Q':
      return kF2;
    case 'R':
      return kF3;
    case 'S':
      return kF4;
    default:
      return kNoKey;
  }
}

// The parameters as numbers (-1 where one is left out); none when they hold
// anything but digits and ";" (a private mark, a sub-parameter: no key).
std::optional<std::vector<int>> numbersOf(const std::string& parameters) {
  std::vector<int> numbers;
  if (parameters.empty()) return numbers;
  int value = -1;
  for (char byte : parameters) {
    if (byte == ';') {
      numbers.push_back(value);
      value = -1;
    } else if (byte >= '0' && byte <= '9') {
      value = std::min(std::max(value, 0) * 10 + (byte - '0'), 9999);
    } else {
      return std::nullopt;
    }
  }
  numbers.push_back(value);
  return numbers;
}

// "?1036;2$": the mode and its state in DECRQM's answer, CSI ? 1036 ; 2 $ y.
std::optional<TerminalReport> modeStateOf(const std::string& parameters) {
  if (parameters.size() < 2 || parameters.front() != '?' || parameters.back() != '$') {
    return std::nullopt;
  }
  const std::optional<std::vector<int>> numbers =
      numbersOf(parameters.substr(1, parameters.size() - 2));
  if (!numbers || numbers->size() != 2 || (*numbers)[0] < 0 || (*numbers)[1] < 0) {
    return std::nullopt;
  }
  return TerminalReport{TerminalReport::Kind::ModeState, (*numbers)[0], (*numbers)[1]};
}

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4, Meta 8.
int modifiersOf(int parameter) {
  return parameter > 1 ? parameter - 1 : 0;
}

}  // namespace

std::string keyOfCharacter(char32_t character) {
  if (character == 8 || character == 127) return std::string(1, kBackspace);
  if (character == '\r' || character == '\n') return std::string(1, kEnter);
  if (character == 0) return {};
  // A capital that the code page lacks is its stand-in, one key ("E'" for È).
  return std::string(cp437TextOf(character));
}

TerminalKeyDecoder::TerminalKeyDecoder(int escapeDelayMs)
    : escapeDelayMs_(std::max(escapeDelayMs, 0)),
      sequenceDelayMs_(std::max(escapeDelayMs_, kSequenceDelayMs)) {}

void TerminalKeyDecoder::take(std::string_view bytes, int sinceLastMs,
                              std::vector<std::string>& keys) {
  wait(sinceLastMs, keys);
  for (char byte : bytes) takeByte(static_cast<std::uint8_t>(byte), keys);
  flushText(keys);
}

void TerminalKeyDecoder::wait(int sinceLastMs, std::vector<std::string>& keys) {
  if (state_ != State::Ground && sinceLastMs >= delayMs()) expire(keys);
}

int TerminalKeyDecoder::waitLeft(int sinceLastMs) const {
  if (state_ == State::Ground) return -1;
  return std::max(delayMs() - sinceLastMs, 0);
}

int TerminalKeyDecoder::delayMs() const {
  // Only the gap right after an Escape decides whether it was alone.
  return state_ == State::Escape || state_ == State::EscapeEscape ? escapeDelayMs_
                                                                  : sequenceDelayMs_;
}

std::vector<TerminalReport> TerminalKeyDecoder::takeReports() {
  return std::exchange(reports_, {});
}

bool TerminalKeyDecoder::midCharacter() const {
  return state_ == State::Ground && utf8_.midCharacter();
}

void TerminalKeyDecoder::takeByte(std::uint8_t byte, std::vector<std::string>& keys) {
  switch (state_) {
    case State::Ground:
      ground(byte, keys);
      return;
    case State::Escape:
      afterEscape(byte, keys);
      return;
    case State::EscapeEscape:
      if (byte == '[' || byte == 'O') {
        begin(byte == '[' ? State::Csi : State::Ss3, true);
        return;
      }
      // The first Escape was alone; the second goes on as one.
      keys.emplace_back(1, kEscape);
      afterEscape(byte, keys);
      return;
    case State::AltCharacter:
      if (!utf8_.continues(byte)) {
        cut(byte, keys);
        return;
      }
      {
        std::u32string ignored;
        utf8_.take(byte, ignored);
      }
      if (!utf8_.midCharacter()) state_ = State::Ground;
      return;
    case State::Mouse:
      if (byte < 0x20) {
        cut(byte, keys);
      } else if (--mouseBytesLeft_ == 0) {
        state_ = State::Ground;
      }
      return;
    case State::Csi:
    case State::LinuxKey:
    case State::Ss3:
      sequence(byte, keys);
      return;
    case State::String:
    case State::StringEscape:
      inString(byte, keys);
      return;
  }
}

void TerminalKeyDecoder::ground(std::uint8_t byte, std::vector<std::string>& keys) {
  if (byte == kEscape || byte < 0x20 || byte == 0x7F) {
    // A control code cuts off an unfinished character without a word.
    utf8_.reset();
    flushText(keys);
    if (byte == kEscape) {
      state_ = State::Escape;
    } else if (std::string key = keyOfCharacter(byte); !key.empty()) {
      keys.push_back(std::move(key));
    }
    return;
  }
  utf8_.take(byte, text_);
}

void TerminalKeyDecoder::afterEscape(std::uint8_t byte, std::vector<std::string>& keys) {
  if (byte == '[') {
    begin(State::Csi, false);
  } else if (byte == 'O') {
    begin(State::Ss3, false);
  } else if (byte == kEscape) {
    state_ = State::EscapeEscape;
  } else if (opensString(byte)) {
    beginString(byte);
  } else {
    withAlt(byte, keys);
  }
}

void TerminalKeyDecoder::withAlt(std::uint8_t byte, std::vector<std::string>& keys) {
  state_ = State::Ground;
  if (byte >= 0x20 && byte < 0x7F) {
    std::string key = altKey(byte);
    if (!key.empty()) keys.push_back(std::move(key));
  } else if (byte >= 0x80) {
    // Alt with an accented letter: the whole character, then nothing.
    utf8_.reset();
    std::u32string ignored;
    utf8_.take(byte, ignored);
    if (utf8_.midCharacter()) state_ = State::AltCharacter;
  }
  // Alt with a control code (Alt+Enter, Alt+Backspace) gives nothing either.
}

void TerminalKeyDecoder::begin(State state, bool alt) {
  state_ = state;
  alt_ = alt;
  parameters_.clear();
  intermediate_ = false;
  overlong_ = false;
}

void TerminalKeyDecoder::beginString(std::uint8_t introducer) {
  state_ = State::String;
  introducer_ = introducer;
  stringBytes_ = 0;
}

void TerminalKeyDecoder::inString(std::uint8_t byte, std::vector<std::string>& keys) {
  if (state_ == State::StringEscape) {
    if (byte == '\\') {  // ST: the string's end
      state_ = State::Ground;
      return;
    }
    // Any other sequence ends the string unfinished and begins itself.
    state_ = State::Escape;
    afterEscape(byte, keys);
    return;
  }
  if (byte == kBell) {
    state_ = State::Ground;
  } else if (byte == kEscape) {
    state_ = State::StringEscape;
  } else if (byte < 0x20 || byte == 0x7F || ++stringBytes_ > kMostStringBytes) {
    // No answer holds a control code (an Enter, a Backspace): a string that
    // meets one, or grows past any answer, was none, and typing goes on.
    cut(byte, keys);
  }
}

void TerminalKeyDecoder::sequence(std::uint8_t byte, std::vector<std::string>& keys) {
  const bool parameter = byte >= 0x30 && byte <= 0x3F;
  const bool intermediate = byte >= 0x20 && byte <= 0x2F;
  const bool final = byte >= 0x40 && byte <= 0x7E;
  if (!parameter && !intermediate && !final) {
    cut(byte, keys);
    return;
  }
  if (state_ == State::LinuxKey) {
    state_ = State::Ground;
    // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
    if (byte >= 'A' && byte <= 'E') {
      keys.push_back(pcKey(static_cast<Key>(kF1 + byte - 'A'), alt_ ? kAlt : 0));
    }
    return;
  }
  if (state_ == State::Ss3) {
    if (parameter) {
      if (parameters_.size() < kMostParameters) parameters_ += static_cast<char>(byte);
      return;
    }
    state_ = State::Ground;
    finishSs3(byte, keys);
    return;
  }
  // CSI.
  if (byte == '[' && parameters_.empty() && !intermediate_) {
    state_ = State::LinuxKey;
    return;
  }
  if (parameter || intermediate) {
    // rxvt ends Shift with a function key in "$", an intermediate byte
    // elsewhere: after plain numbers it is the last byte.
    if (byte == '$' && !intermediate_ &&
        parameters_.find_first_not_of("0123456789;") == std::string::npos) {
      state_ = State::Ground;
      finishCsi(byte, keys);
      return;
    }
    if (intermediate) intermediate_ = true;
    if (parameters_.size() < kMostParameters) {
      parameters_ += static_cast<char>(byte);
    } else {
      overlong_ = true;
    }
    return;
  }
  if (byte == 'M' && parameters_.empty() && !intermediate_) {
    // A mouse report of the oldest kind: three bytes follow, any of them
    // printable. If none follows it was no mouse (PuTTY's SCO F1): nothing.
    state_ = State::Mouse;
    mouseBytesLeft_ = 3;
    return;
  }
  state_ = State::Ground;
  finishCsi(byte, keys);
}

void TerminalKeyDecoder::cut(std::uint8_t byte, std::vector<std::string>& keys) {
  utf8_.reset();
  state_ = State::Ground;
  ground(byte, keys);
}

void TerminalKeyDecoder::expire(std::vector<std::string>& keys) {
  const State state = state_;
  state_ = State::Ground;
  switch (state) {
    case State::Escape:
      keys.emplace_back(1, kEscape);
      return;
    case State::EscapeEscape:
      keys.emplace_back(1, kEscape);
      keys.emplace_back(1, kEscape);
      return;
    case State::Csi:
    case State::Ss3:
      // ESC [ or ESC O and no more: Alt with "[" or "O", after an Escape
      // when two ESCs came.
      if (!parameters_.empty() || intermediate_) return;
      if (alt_) keys.emplace_back(1, kEscape);
      if (state == State::Ss3) keys.push_back(altKey('O'));
      return;
    case State::AltCharacter:
      utf8_.reset();
      return;
    case State::String:
      // ESC P or ESC X and no more: Alt with that letter, as ESC O.
      if (stringBytes_ == 0) {
        std::string key = altKey(introducer_);
        if (!key.empty()) keys.push_back(std::move(key));
      }
      return;
    case State::StringEscape:
      // A string cut off before its ST: all of it was the string's.
    case State::Ground:
    case State::LinuxKey:
    case State::Mouse:
      return;
  }
}

bool TerminalKeyDecoder::takeReport(std::uint8_t final, std::vector<std::string>& keys) {
  std::optional<TerminalReport> report;
  if (parameters_.empty() || parameters_.front() != '?') return false;
  if (final == 'y' && !overlong_) {
    report = modeStateOf(parameters_);
  } else if (final == 'c' && !intermediate_) {
    // Its list of features can be long: only its shape counts.
    report = TerminalReport{TerminalReport::Kind::DeviceAttributes};
  }
  if (!report) return false;
  reports_.push_back(*report);
  // An answer is never Alt with a key: the ESC before it was an Escape.
  if (alt_) keys.emplace_back(1, kEscape);
  return true;
}

void TerminalKeyDecoder::finishCsi(std::uint8_t final, std::vector<std::string>& keys) {
  if (takeReport(final, keys)) return;
  if (overlong_ || (intermediate_ && final != '$')) return;
  const std::optional<std::vector<int>> numbers = numbersOf(parameters_);
  if (!numbers) return;  // a mouse report, a focus report, a private sequence
  const std::vector<int>& p = *numbers;
  const int first = p.empty() ? -1 : p[0];
  const int second = p.size() > 1 ? p[1] : -1;
  int modifiers = alt_ ? kAlt : 0;
  Key key = kNoKey;
  switch (final) {
    case '~':
      key = numberedKey(first);
      modifiers |= modifiersOf(second);
      break;
    case '^':  // rxvt: Ctrl
      key = numberedKey(first);
      modifiers |= kCtrl;
      break;
    case '@':  // rxvt: Ctrl and Shift
      key = numberedKey(first);
      modifiers |= kCtrl | kShift;
      break;
    case '$':  // rxvt: Shift
      key = numberedKey(first);
      modifiers |= kShift;
      break;
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt: Shift with an arrow
      if (p.empty()) key = letterKey(static_cast<std::uint8_t>(final - 'a' + 'A'));
      modifiers |= kShift;
      break;
    case 'Z':  // Shift+Tab
      if (p.empty()) keys.push_back(extendedKey(15));
      return;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      // F1-F4 with a modifier: CSI 1 ; m P. Bare CSI P is no key of these
      // terminals (PuTTY's SCO F4), so a parameter is needed.
      if (p.empty() || p.size() > 2 || (first != 1 && first != -1)) return;
      key = letterKey(final);
      modifiers |= modifiersOf(second);
      break;
    default:
      // The cursor keys, Home, End: CSI A, or with modifiers CSI 1 ; m A.
      if (p.size() > 2 || (first != 1 && first != -1 && p.size() == 2)) return;
      key = letterKey(final);
      modifiers |= modifiersOf(p.size() == 2 ? second : first);
      break;
  }
  std::string out = pcKey(key, modifiers);
  if (!out.empty()) keys.push_back(std::move(out));
}

void TerminalKeyDecoder::finishSs3(std::uint8_t final, std::vector<std::string>& keys) {
  const std::optional<std::vector<int>> numbers = numbersOf(parameters_);
  if (!numbers) return;
  // Old xterms put the modifier between ESC O and the letter: ESC O 5 A.
  int modifiers = (alt_ ? kAlt : 0) | (numbers->empty() ? 0 : modifiersOf(numbers->back()));
  Key key = letterKey(final);
  if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl with an arrow
    key = letterKey(static_cast<std::uint8_t>(final - 'a' + 'A'));
    modifiers |= kCtrl;
  } else if (final >= 'T' && final <= '[') {  // PuTTY's VT100+ mode: F5-F12
    key = static_cast<Key>(kF5 + final - 'T');
  }
  if (key != kNoKey) {
    std::string out = pcKey(key, modifiers);
    if (!out.empty()) keys.push_back(std::move(out));
    return;
  }
  // The keypad in application mode: Enter, Tab, blank, * + , - . / and the digits.
  if (modifiers != 0) return;
  char character = 0;
  if (final == 'M') {
    character = kEnter;
  } else if (final == 'I') {
    character = '\t';
  } else if (final == ' ') {
    character = ' ';
  } else if (final >= 'j' && final <= 'y') {
    character = "*+,-./0123456789"[final - 'j'];
  }
  if (character != 0) keys.push_back(keyOfCharacter(static_cast<char32_t>(character)));
}

void TerminalKeyDecoder::flushText(std::vector<std::string>& keys) {
  if (text_.empty()) return;
  const bool marks = std::any_of(text_.begin(), text_.end(), isCombiningMark);
  const std::u32string composed = marks ? composedNfc(text_) : std::u32string();
  for (char32_t character : marks ? composed : text_) {
    std::string key = keyOfCharacter(character);
    if (!key.empty()) keys.push_back(std::move(key));
  }
  text_.clear();
}

}  // namespace vocabolo

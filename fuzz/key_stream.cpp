#include "fuzz/key_stream.h"

#include <cstdint>
#include <string>

#include "console/control_codes.h"
#include "console/key_decoder.h"
#include "console/keys.h"
#include "platform/utf8.h"

namespace vocabolo::fuzz {

namespace {

constexpr int kExtendedScans[] = {
    scan::kF1,     scan::kF1 + 1,   scan::kF1 + 2, scan::kF1 + 3, scan::kF1 + 4, scan::kF1 + 5,
    scan::kF1 + 6, scan::kF1 + 7,   scan::kF1 + 8, scan::kF10,    scan::kF11,    scan::kF12,
    scan::kHome,   scan::kUp,       scan::kPageUp, scan::kLeft,   scan::kRight,  scan::kEnd,
    scan::kDown,   scan::kPageDown, scan::kInsert, scan::kDelete,
};
constexpr int kExtendedCount = sizeof(kExtendedScans) / sizeof(kExtendedScans[0]);

// The scan codes that a key with Alt, Ctrl or Shift gives: Alt with the
// letters' rows (16-50), and the function and cursor keys with a modifier
// (84-163), some of which no key gives, as a PC's keyboard could send.
constexpr int kFirstAltLetter = 16;
constexpr int kAltLetters = 35;
constexpr int kFirstModified = 84;
constexpr int kModifiedCount = 80;

// One step of a wait on the test console (20 ms).
constexpr double kTypingPause = 0.02;

// The failures a change to the files can meet: a full disk, a disk not
// ready (retried after a key), a device error (the printer question), and
// codes the handlers end on, skip or pass to the general message.
constexpr int kFailureCodes[] = {61, 71, 57, 53, 70, 75, 25, 11, 6, 7, 51, 64, 67, 76, 5, 62};

// The character that `lead` begins and the bytes after it finish, decoded
// as the terminal's keys are; 0 when they are not UTF-8 (the byte that
// shows it is taken with them).
char32_t utf8Character(std::uint8_t lead, FuzzInput& input) {
  Utf8Decoder decoder;
  Utf8Decoder::Step step = decoder.step(lead);
  while (step == Utf8Decoder::Step::Unfinished && !input.empty()) step = decoder.step(input.byte());
  return step == Utf8Decoder::Step::Character ? decoder.character() : 0;
}

}  // namespace

void scriptFromBytes(FuzzInput& input, ScriptConsole& script, const FaultHooks& hooks) {
  bool pasting = false;
  auto addKey = [&](std::string key) {
    if (key.empty()) return;
    if (pasting) {
      script.keyWithTheLast(std::move(key));
    } else {
      // A person's keys come one by one: the program waits a step for
      // each, and draws what it draws while it waits.
      script.wait(kTypingPause);
      script.key(std::move(key));
    }
  };
  while (!input.empty()) {
    const std::uint8_t b = input.byte();
    if (b < 0x80) {
      addKey(keyOfCharacter(b));
    } else if (b < 0xC0) {
      addKey(extendedKey(kExtendedScans[(b - 0x80) % kExtendedCount]));
    } else if (b == 0xC0) {
      script.wait(input.byte() / 8.0);
    } else if (b == 0xC1) {
      script.resize();
    } else if (b <= 0xF4) {
      if (const char32_t c = utf8Character(b, input)) addKey(keyOfCharacter(c));
    } else if (b == 0xF5) {
      const int n = input.byte();
      script.act([&hooks, n] { hooks.failChange(n % 16 + 1, kFailureCodes[n / 16]); });
    } else if (b == 0xF6) {
      const int n = input.byte();
      script.act([&hooks, n] { hooks.stopAfterChange(n % 16 + 1); });
    } else if (b == 0xF7) {
      const long n = input.byte();
      script.act([&hooks, n] { hooks.printerFails(n * 8); });
    } else if (b == 0xF8) {
      script.act([&hooks] { hooks.printerRepaired(); });
    } else if (b == 0xF9 || b == 0xFA) {
      pasting = b == 0xF9;
    } else if (b == 0xFB) {
      const int n = input.byte();
      addKey(extendedKey(n < kAltLetters ? kFirstAltLetter + n
                                         : kFirstModified + (n - kAltLetters) % kModifiedCount));
    } else {
      addKey(std::string(1, kEnter));
    }
  }
}

}  // namespace vocabolo::fuzz

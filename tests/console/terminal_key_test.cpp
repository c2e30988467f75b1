// The terminal's keys as the program reads them: tables of the bytes that
// terminals send and the PC keys they are, whole, cut into two reads at
// every byte, with and without the escape delay between the reads; the
// strings and answers a terminal sends of itself, which type nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "screen/typing.h"
#include "tests/support/typed_characters.h"

namespace vocabolo {
namespace {

constexpr int kDelay = TerminalKeyDecoder::kDefaultEscapeDelayMs;
constexpr int kSequenceDelay = TerminalKeyDecoder::kSequenceDelayMs;

std::string scan(int code) {
  return std::string(1, '\0') + static_cast<char>(code);
}
std::string one(int code) {
  return std::string(1, static_cast<char>(code));
}

struct Read {
  std::string bytes;
  int sinceLastMs;
};

// The keys of reads in turn, then of a wait long enough to end whatever a
// sequence left unfinished.
std::string keysOf(const std::vector<Read>& reads) {
  TerminalKeyDecoder decoder;
  std::vector<std::string> keys;
  for (const Read& read : reads) decoder.take(read.bytes, read.sinceLastMs, keys);
  decoder.wait(10 * kSequenceDelay, keys);
  std::string all;
  for (const std::string& key : keys) {
    EXPECT_FALSE(key.empty());
    all += key;
  }
  return all;
}

std::string keysOf(const std::string& bytes) {
  return keysOf({{bytes, 0}});
}

struct Case {
  const char* name;
  std::string bytes;
  std::string expected;
};

// Every sequence of a cursor or function key that the terminals send, and
// the PC key it is.
const Case kKnownKeys[] = {
    // xterm, rxvt, the Linux console, PuTTY, screen, tmux: cursor keys in
    // normal mode, then in application mode
    {"up", "\x1b[A", scan(72)},
    {"down", "\x1b[B", scan(80)},
    {"right", "\x1b[C", scan(77)},
    {"left", "\x1b[D", scan(75)},
    {"home (xterm)", "\x1b[H", scan(71)},
    {"end (xterm)", "\x1b[F", scan(79)},
    {"application up", "\x1bOA", scan(72)},
    {"application down", "\x1bOB", scan(80)},
    {"application right", "\x1bOC", scan(77)},
    {"application left", "\x1bOD", scan(75)},
    {"application home", "\x1bOH", scan(71)},
    {"application end", "\x1bOF", scan(79)},
    // the editing keys (VT220, the Linux console, PuTTY, screen, tmux; 7 and 8 rxvt)
    {"home (VT220 Find)", "\x1b[1~", scan(71)},
    {"insert", "\x1b[2~", scan(82)},
    {"delete", "\x1b[3~", scan(83)},
    {"end (VT220 Select)", "\x1b[4~", scan(79)},
    {"page up", "\x1b[5~", scan(73)},
    {"page down", "\x1b[6~", scan(81)},
    {"home (rxvt)", "\x1b[7~", scan(71)},
    {"end (rxvt)", "\x1b[8~", scan(79)},
    // F1-F4: xterm and screen; VT220, rxvt and PuTTY; the Linux console
    {"F1 (xterm)", "\x1bOP", scan(59)},
    {"F2 (xterm)", "\x1bOQ", scan(60)},
    {"F3 (xterm)", "\x1bOR", scan(61)},
    {"F4 (xterm)", "\x1bOS", scan(62)},
    {"F1 (VT220, PuTTY)", "\x1b[11~", scan(59)},
    {"F2 (VT220, PuTTY)", "\x1b[12~", scan(60)},
    {"F3 (VT220, PuTTY)", "\x1b[13~", scan(61)},
    {"F4 (VT220, PuTTY)", "\x1b[14~", scan(62)},
    {"F1 (Linux)", "\x1b[[A", scan(59)},
    {"F2 (Linux)", "\x1b[[B", scan(60)},
    {"F3 (Linux)", "\x1b[[C", scan(61)},
    {"F4 (Linux)", "\x1b[[D", scan(62)},
    {"F5 (Linux)", "\x1b[[E", scan(63)},
    {"F1 with no modifier in xterm's form", "\x1b[1P", scan(59)},
    // F5-F12, all of them
    {"F5", "\x1b[15~", scan(63)},
    {"F6", "\x1b[17~", scan(64)},
    {"F7", "\x1b[18~", scan(65)},
    {"F8", "\x1b[19~", scan(66)},
    {"F9", "\x1b[20~", scan(67)},
    {"F10", "\x1b[21~", scan(68)},
    {"F11", "\x1b[23~", scan(133)},
    {"F12", "\x1b[24~", scan(134)},
    // PuTTY's VT100+ mode: F1-F12 are ESC O P to ESC O [
    {"F5 (PuTTY VT100+)", "\x1bOT", scan(63)},
    {"F9 (PuTTY VT100+)", "\x1bOX", scan(67)},
    {"F10 (PuTTY VT100+)", "\x1bOY", scan(68)},
    {"F11 (PuTTY VT100+)", "\x1bOZ", scan(133)},
    {"F12 (PuTTY VT100+)", "\x1bO[", scan(134)},
    // xterm's modifiers (tmux and screen send the same): 2 Shift, 3 Alt,
    // 5 Ctrl, 9 Meta; the PC gives Alt before Ctrl, and Shift leaves the
    // cursor keys alone
    {"ctrl right", "\x1b[1;5C", scan(116)},
    {"ctrl left", "\x1b[1;5D", scan(115)},
    {"ctrl up", "\x1b[1;5A", scan(141)},
    {"shift up", "\x1b[1;2A", scan(72)},
    {"alt left", "\x1b[1;3D", scan(155)},
    {"meta up", "\x1b[1;9A", scan(152)},
    {"ctrl shift right", "\x1b[1;6C", scan(116)},
    {"ctrl alt right", "\x1b[1;7C", scan(157)},
    {"ctrl home", "\x1b[1;5H", scan(119)},
    {"ctrl end", "\x1b[1;5F", scan(117)},
    {"shift F1", "\x1b[1;2P", scan(84)},
    {"ctrl F1", "\x1b[1;5P", scan(94)},
    {"alt F4", "\x1b[1;3S", scan(107)},
    {"shift F5", "\x1b[15;2~", scan(88)},
    {"ctrl F10", "\x1b[21;5~", scan(103)},
    {"ctrl F12", "\x1b[24;5~", scan(138)},
    {"alt F11", "\x1b[23;3~", scan(139)},
    {"ctrl delete", "\x1b[3;5~", scan(147)},
    {"alt page up", "\x1b[5;3~", scan(153)},
    {"ctrl page up", "\x1b[5;5~", scan(132)},
    {"shift insert", "\x1b[2;2~", scan(82)},
    // older xterms: the modifier after ESC O
    {"shift F1 (old xterm)", "\x1bO2P", scan(84)},
    {"ctrl up (old xterm)", "\x1bO5A", scan(141)},
    // rxvt's modifiers: Shift in a small letter or "$", Ctrl in ESC O and a
    // small letter or "^", Ctrl and Shift in "@"
    {"shift up (rxvt)", "\x1b[a", scan(72)},
    {"shift right (rxvt)", "\x1b[c", scan(77)},
    {"ctrl up (rxvt)", "\x1bOa", scan(141)},
    {"ctrl left (rxvt)", "\x1bOd", scan(115)},
    {"shift home (rxvt)", "\x1b[7$", scan(71)},
    {"ctrl home (rxvt)", "\x1b[7^", scan(119)},
    {"ctrl F1 (rxvt)", "\x1b[11^", scan(94)},
    {"shift F11 (rxvt)", "\x1b[23$", scan(135)},
    {"ctrl shift insert (rxvt)", "\x1b[2@", scan(146)},
    // Alt as an ESC before the key (PuTTY, rxvt, xterm's metaSendsEscape)
    {"alt up", "\x1b\x1b[A", scan(152)},
    {"alt F6", "\x1b\x1b[17~", scan(109)},
    {"alt F1", "\x1b\x1bOP", scan(104)},
    {"alt F1 (Linux)", "\x1b\x1b[[A", scan(104)},
    // Shift+Tab
    {"back tab", "\x1b[Z", scan(15)},
    // the keypad in application mode
    {"keypad enter", "\x1bOM", "\r"},
    {"keypad 0", "\x1bOp", "0"},
    {"keypad 9", "\x1bOy", "9"},
    {"keypad plus", "\x1bOk", "+"},
    {"keypad point", "\x1bOn", "."},
    {"keypad times", "\x1bOj", "*"},
};

// Complete sequences that are no key of the program: they give nothing.
const Case kOtherSequences[] = {
    {"F13", "\x1b[25~", ""},
    {"F20", "\x1b[34~", ""},
    {"bracketed paste start", "\x1b[200~", ""},
    {"bracketed paste end", "\x1b[201~", ""},
    {"focus in", "\x1b[I", ""},
    {"focus out", "\x1b[O", ""},
    {"mouse press (SGR)", "\x1b[<0;10;5M", ""},
    {"mouse release (SGR)", "\x1b[<0;10;5m", ""},
    {"mouse wheel (SGR)", "\x1b[<64;80;25M", ""},
    {"mouse (urxvt)", "\x1b[32;10;5M", ""},
    {"mouse (X10), printable bytes", "\x1b[M !!", ""},
    {"mouse (X10), past 95 columns", "\x1b[M#\xa0\x80", ""},
    {"a key by its code (kitty)", "\x1b[97;5u", ""},
    {"a key by its code (xterm modifyOtherKeys)", "\x1b[27;5;13~", ""},
    {"keypad 5 (xterm)", "\x1b[E", ""},
    {"keypad 5 (Linux)", "\x1b[G", ""},
    {"keypad 5 (application)", "\x1bOE", ""},
    {"ctrl keypad 5", "\x1b[1;5E", ""},
    {"a device attributes answer", "\x1b[?1;2c", ""},
    {"a cursor position report", "\x1b[12;40R", ""},
    {"sub-parameters", "\x1b[1;2:3A", ""},
    {"more parameters than any key", "\x1b[1;2;3;4;5;6;7;8;9;10;11~", ""},
    {"an intermediate byte", "\x1b[3 q", ""},
    {"an unknown final", "\x1b[5z", ""},
    {"an unknown SS3", "\x1bO~", ""},
    {"an unknown Linux key", "\x1b[[Z", ""},
    // answers to the program's questions
    {"a mode's state (DECRQM)", "\x1b[?1036;2$y", ""},
    {"the device attributes (xterm)", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", ""},
    {"the device attributes (Linux)", "\x1b[?6c", ""},
    // strings up to BEL or ST: colours, settings, titles, graphics
    {"a colour (OSC, BEL)", "\x1b]11;rgb:0000/0000/0000\x07", ""},
    {"a colour (OSC, ST)", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\", ""},
    {"a palette entry (OSC)", "\x1b]4;1;rgb:cdcd/0000/0000\x07", ""},
    {"a title in UTF-8 (OSC)", "\x1b]lcitt\xc3\xa0 \xe2\x96\x91\x1b\\", ""},
    {"an empty OSC", "\x1b]\x07", ""},
    {"a setting (DCS)", "\x1bP1$r0m\x1b\\", ""},
    {"a capability (DCS)", "\x1bP1+r544e=787465726d\x1b\\", ""},
    {"a version (DCS)", "\x1bP>|xterm(379)\x1b\\", ""},
    {"a DCS ended by BEL", "\x1bP0$r\x07", ""},
    {"a graphics answer (APC)", "\x1b_Gi=1;OK\x1b\\", ""},
    {"a privacy message (PM)", "\x1b^note\x1b\\", ""},
    {"a start of string (SOS)", "\x1bXtext\x1b\\", ""},
};

std::vector<Case> everySequence() {
  std::vector<Case> all(std::begin(kKnownKeys), std::end(kKnownKeys));
  all.insert(all.end(), std::begin(kOtherSequences), std::end(kOtherSequences));
  return all;
}

TEST(TerminalKeyTest, EverySequenceIsOneKey) {
  for (const Case& c : everySequence()) EXPECT_EQ(keysOf(c.bytes), c.expected) << c.name;
}

// A sequence between typed letters types nothing of itself, and takes
// nothing of what follows.
TEST(TerminalKeyTest, NothingOfASequenceIsTyped) {
  for (const Case& c : everySequence()) {
    EXPECT_EQ(keysOf("ab" + c.bytes + "cd"), "ab" + c.expected + "cd") << c.name;
  }
}

// A slow link or a busy terminal may cut a sequence anywhere: its reads
// within the escape delay make the same key.
TEST(TerminalKeyTest, ASequenceCutIntoTwoReadsIsStillOneKey) {
  for (const Case& c : everySequence()) {
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      EXPECT_EQ(
          keysOf({{"a" + c.bytes.substr(0, cut), 0}, {c.bytes.substr(cut) + "b", kDelay - 1}}),
          "a" + c.expected + "b")
          << c.name << ", cut after " << cut;
    }
  }
}

// Whatever the bytes, where the reads cut them (within the escape delay, or
// just within what the decoder still waits there) changes nothing: random
// strings of the bytes sequences and strings are made of, whole, cut in two
// at every place, and byte by byte, as fast and as slow as may be.
// (Combining marks are left out: one in a later read than its letter is
// dropped on purpose.)
TEST(TerminalKeyTest, WhereTheReadsCutTheBytesChangesNoKey) {
  const std::string kAlphabet =
      "\x1b\x1b\x1b[[[OOO0159;;~$^@ACDMPRSZa~ \r\x7f\x08\xc3\xa9\x80\xe2\x96\x91]]P\\\x07";
  std::mt19937 random(20);
  for (int round = 0; round < 500; ++round) {
    std::string bytes;
    const int length = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) bytes += kAlphabet[random() % kAlphabet.size()];
    const std::string whole = keysOf(bytes);
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      EXPECT_EQ(keysOf({{bytes.substr(0, cut), 0}, {bytes.substr(cut), kDelay - 1}}), whole)
          << ::testing::PrintToString(bytes) << ", cut after " << cut;
    }
    std::vector<Read> byByte;
    for (char byte : bytes) byByte.push_back({std::string(1, byte), 1});
    EXPECT_EQ(keysOf(byByte), whole) << ::testing::PrintToString(bytes) << ", byte by byte";
    // Each byte as late as the decoder still waits for it.
    TerminalKeyDecoder slow;
    std::vector<std::string> keys;
    for (char byte : bytes) {
      const int left = slow.waitLeft(0);
      slow.take(std::string(1, byte), left > 0 ? left - 1 : 10 * kSequenceDelay, keys);
    }
    slow.wait(10 * kSequenceDelay, keys);
    std::string slowly;
    for (const std::string& key : keys) slowly += key;
    EXPECT_EQ(slowly, whole) << ::testing::PrintToString(bytes) << ", byte by byte, slowly";
  }
}

// A slow link spaces a sequence's bytes out. Past the escape delay right
// after its ESC an Escape was Escape, and what comes later is typed as it
// stands; once the sequence has begun, its bytes may be up to the sequence
// delay apart.
TEST(TerminalKeyTest, OnlyTheGapAfterTheEscapeSplitsAKey) {
  struct SlowCase {
    const char* name;
    std::vector<Read> reads;
    std::string expected;
  };
  const SlowCase kCases[] = {
      {"Escape, then [A", {{"\x1b", 0}, {"[A", kDelay}}, "\x1b[A"},
      {"ESC, then [A just in time", {{"\x1b", 0}, {"[A", kDelay - 1}}, scan(72)},
      {"ESC [, then A past the escape delay", {{"\x1b[", 0}, {"A", kDelay}}, scan(72)},
      {"ESC [, then A just in time", {{"\x1b[", 0}, {"A", kSequenceDelay - 1}}, scan(72)},
      {"ESC [, then A too late: Alt+[ is nothing", {{"\x1b[", 0}, {"A", kSequenceDelay}}, "A"},
      {"ESC O, then A just in time", {{"\x1bO", 0}, {"A", kSequenceDelay - 1}}, scan(72)},
      {"ESC O, then A too late: Alt+O", {{"\x1bO", 0}, {"A", kSequenceDelay}}, scan(24) + "A"},
      {"ESC [ 1, then 5~ just in time", {{"\x1b[1", 0}, {"5~", kSequenceDelay - 1}}, scan(63)},
      {"ESC [ 1, then 5~ too late: an unfinished sequence is dropped",
       {{"\x1b[1", 0}, {"5~", kSequenceDelay}},
       "5~"},
      {"F5 a byte at a time",
       {{"\x1b", 0}, {"[", kDelay - 1}, {"1", 90}, {"5", 90}, {"~", 90}},
       scan(63)},
      {"ESC ESC, then [A: two Escapes", {{"\x1b\x1b", 0}, {"[A", kDelay}}, "\x1b\x1b[A"},
      {"ESC ESC [, then A: Alt+Up", {{"\x1b\x1b[", 0}, {"A", kSequenceDelay - 1}}, scan(152)},
      {"a mouse report spaced out",
       {{"\x1b[M", 0}, {" ", 90}, {"!", 90}, {"!", 90}, {"x", 90}},
       "x"},
      {"a colour spaced out",
       {{"\x1b]11;", 0}, {"rgb:0000/", 90}, {"0000/0000", 90}, {"\x07x", 90}},
       "x"},
      {"a string's ST spaced out", {{"\x1bP1$r0m\x1b", 0}, {"\\x", 90}}, "x"},
      {"ESC, then a colour too late: typed",
       {{"\x1b", 0}, {"]11;rgb:0/0/0\x07", kDelay}},
       "\x1b]11;rgb:0/0/0\x07"},
      {"ESC P left alone: Alt+P", {{"\x1bP", 0}, {"x", kSequenceDelay}}, scan(25) + "x"},
      {"a string cut off: nothing of it", {{"\x1bP1$r", 0}, {"x", kSequenceDelay}}, "x"},
      {"a string cut off before its ST", {{"\x1b]11;x\x1b", 0}, {"y", kSequenceDelay}}, "y"},
  };
  for (const SlowCase& c : kCases) EXPECT_EQ(keysOf(c.reads), c.expected) << c.name;
}

// ESCDELAY sets the escape delay; a sequence's bytes wait the longer of it
// and the sequence delay.
TEST(TerminalKeyTest, TheDelaysFollowTheUsersEscapeDelay) {
  struct DelayCase {
    int escapeDelay;
    int afterEscape, insideSequence;
  };
  const DelayCase kCases[] = {
      {kDelay, kDelay, kSequenceDelay},
      {0, 0, kSequenceDelay},
      {10, 10, kSequenceDelay},
      {kSequenceDelay, kSequenceDelay, kSequenceDelay},
      {1500, 1500, 1500},
  };
  for (const DelayCase& c : kCases) {
    std::vector<std::string> keys;
    TerminalKeyDecoder escape(c.escapeDelay);
    escape.take("\x1b", 0, keys);
    EXPECT_EQ(escape.waitLeft(0), c.afterEscape) << c.escapeDelay;
    TerminalKeyDecoder decoder(c.escapeDelay);
    decoder.take("\x1b[", 0, keys);
    EXPECT_EQ(decoder.waitLeft(0), c.insideSequence) << c.escapeDelay;
    decoder.take("1", c.insideSequence - 1, keys);
    EXPECT_EQ(decoder.waitLeft(1), c.insideSequence - 1) << c.escapeDelay;
    decoder.wait(c.insideSequence, keys);
    EXPECT_EQ(decoder.waitLeft(0), -1) << c.escapeDelay;
    decoder.take("\x1b]", 0, keys);
    EXPECT_EQ(decoder.waitLeft(0), c.insideSequence) << c.escapeDelay;
    EXPECT_TRUE(keys.empty()) << c.escapeDelay;
  }
}

// The answers to the program's questions are reports, in the order they
// came, and never keys; what is typed around them is kept.
TEST(TerminalKeyTest, AnswersAreReportsNotKeys) {
  using Kind = TerminalReport::Kind;
  const TerminalReport kAttributes{Kind::DeviceAttributes};
  struct ReportCase {
    const char* name;
    std::string bytes;
    std::string keys;
    std::vector<TerminalReport> reports;
  };
  const ReportCase kCases[] = {
      {"set", "\x1b[?1036;1$y", "", {{Kind::ModeState, 1036, 1}}},
      {"reset, then the attributes",
       "\x1b[?1036;2$y\x1b[?1;2c",
       "",
       {{Kind::ModeState, 1036, 2}, kAttributes}},
      {"an unknown mode", "\x1b[?1036;0$y", "", {{Kind::ModeState, 1036, 0}}},
      {"always reset", "\x1b[?1;4$y", "", {{Kind::ModeState, 1, 4}}},
      {"typed around", "a\x1b[?1036;2$yb", "ab", {{Kind::ModeState, 1036, 2}}},
      {"after an Escape", "\x1b\x1b[?1;2c", "\x1b", {kAttributes}},
      {"a long list of features", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "", {kAttributes}},
      {"no state: no answer", "\x1b[?1036$y", "", {}},
      {"no private mark: no answer", "\x1b[1;2c", "", {}},
      {"a key is no answer", "\x1b[A", scan(72), {}},
  };
  for (const ReportCase& c : kCases) {
    // whole, and cut in two at every byte
    for (std::size_t cut = 0; cut < c.bytes.size(); ++cut) {
      TerminalKeyDecoder decoder;
      std::vector<std::string> keys;
      decoder.take(c.bytes.substr(0, cut), 0, keys);
      decoder.take(c.bytes.substr(cut), kDelay - 1, keys);
      decoder.wait(10 * kSequenceDelay, keys);
      std::string all;
      for (const std::string& key : keys) all += key;
      EXPECT_EQ(all, c.keys) << c.name << ", cut after " << cut;
      EXPECT_EQ(decoder.takeReports(), c.reports) << c.name << ", cut after " << cut;
      EXPECT_TRUE(decoder.takeReports().empty()) << c.name;
    }
  }
}

// A string that meets a control code or grows past any answer was none: the
// control code counts for itself, and typing goes on.
TEST(TerminalKeyTest, AStringEndsAtAControlCodeOrItsBound) {
  const Case kCases[] = {
      {"Enter inside a string", "\x1b]11;x\rab", "\rab"},
      {"Backspace inside a string", "\x1bPab\x7f", "\x08"},
      {"a sequence after a string's ESC", "\x1b]11;x\x1b[Ab", scan(72) + "b"},
      {"Alt+a after a string's ESC",
       "\x1bPx\x1b"
       "a",
       scan(30)},
      {"a string of 4096 bytes", "\x1b]" + std::string(4096, 'x') + "\x07" + "ab", "ab"},
      {"a string past 4096 bytes: the rest is typed", "\x1b]" + std::string(4097, 'x') + "ab",
       "xab"},
      {"Escape, Escape and a string", "\x1b\x1b]11;x\x07", "\x1b"},
  };
  for (const Case& c : kCases) EXPECT_EQ(keysOf(c.bytes), c.expected) << c.name;
}

TEST(TerminalKeyTest, EscapeAloneIsEscapeOnceTheDelayHasPassed) {
  TerminalKeyDecoder decoder;
  std::vector<std::string> keys;
  EXPECT_EQ(decoder.waitLeft(0), -1);
  decoder.take("\x1b", 0, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(decoder.waitLeft(0), kDelay);
  EXPECT_EQ(decoder.waitLeft(10), kDelay - 10);
  decoder.wait(kDelay - 1, keys);
  EXPECT_TRUE(keys.empty());
  decoder.wait(kDelay, keys);
  EXPECT_EQ(keys, std::vector<std::string>{"\x1b"});
  EXPECT_EQ(decoder.waitLeft(0), -1);

  // A user's own delay.
  TerminalKeyDecoder slow(1500);
  keys.clear();
  slow.take("\x1b", 0, keys);
  slow.wait(1000, keys);
  EXPECT_TRUE(keys.empty());
  slow.wait(1500, keys);
  EXPECT_EQ(keys, std::vector<std::string>{"\x1b"});
}

TEST(TerminalKeyTest, EscapesAndAltKeys) {
  const Case kCases[] = {
      {"escape", "\x1b", "\x1b"},
      {"escape escape", "\x1b\x1b", "\x1b\x1b"},
      {"three escapes", "\x1b\x1b\x1b", "\x1b\x1b\x1b"},
      {"escape, then alt up", "\x1b\x1b\x1b[A", "\x1b" + scan(152)},
      {"escape escape [: the Escape, and Alt+[", "\x1b\x1b[", "\x1b"},
      {"alt a",
       "\x1b"
       "a",
       scan(30)},
      {"alt A",
       "\x1b"
       "A",
       scan(30)},
      {"alt q", "\x1bq", scan(16)},
      {"alt p", "\x1bp", scan(25)},
      {"alt m", "\x1bm", scan(50)},
      {"alt 1",
       "\x1b"
       "1",
       scan(120)},
      {"alt 0",
       "\x1b"
       "0",
       scan(129)},
      {"alt =", "\x1b=", scan(131)},
      {"alt O, left alone", "\x1bO", scan(24)},
      {"alt comma: nothing", "\x1b,", ""},
      {"alt enter: nothing", "\x1b\r", ""},
      {"alt backspace: nothing", "\x1b\x7f", ""},
      {"alt e acute: nothing", "\x1b\xc3\xa9", ""},
      {"escape escape a: Escape, Alt+a",
       "\x1b\x1b"
       "a",
       "\x1b" + scan(30)},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(keysOf(c.bytes), c.expected) << c.name;
    EXPECT_EQ(keysOf({{c.bytes, 0}, {"z", kSequenceDelay}}), c.expected + "z") << c.name;
  }
}

// A byte that no sequence holds ends the one under way, and counts itself.
TEST(TerminalKeyTest, AControlCodeOrACharacterCutsASequenceShort) {
  const Case kCases[] = {
      {"Enter inside a sequence", "\x1b[1;5\r", "\r"},
      {"a new sequence inside one", "\x1b[1\x1b[A", scan(72)},
      {"a new SS3 inside one", "\x1bO\x1bOB", scan(80)},
      {"a character inside one", "\x1b[1\xc3\xa9", one(130)},
      {"Backspace inside a mouse report", "\x1b[M!\x08", "\x08"},
      {"a letter cuts Alt's character", "\x1b\xc3x", "x"},
  };
  for (const Case& c : kCases) EXPECT_EQ(keysOf(c.bytes), c.expected) << c.name;
}

TEST(TerminalKeyTest, ControlKeysAndCharacters) {
  const Case kCases[] = {
      {"ctrl-h", "\x08", "\x08"},
      {"delete-char", "\x7f", "\x08"},
      {"carriage return", "\r", "\r"},
      {"line feed", "\n", "\r"},
      {"ctrl-t", "\x14", "\x14"},
      {"ctrl-a", "\x01", "\x01"},
      {"tab", "\t", "\t"},
      {"ctrl-space: nothing", std::string(1, '\0'), ""},
      {"space", " ", " "},
      {"tilde", "~", "~"},
      {"e acute", "\xc3\xa9", one(130)},
      {"light shade", "\xe2\x96\x91", one(176)},
      {"no-break space", "\xc2\xa0", one(255)},
      {"a C1 control", "\xc2\x85", ""},
      {"a CJK character", "\xe4\xb8\xad", ""},
      {"an emoji", "\xf0\x9f\x98\x80", ""},
      {"a paste", "hello, world\r", "hello, world\r"},
  };
  for (const Case& c : kCases) EXPECT_EQ(keysOf(c.bytes), c.expected) << c.name;
}

// Typed characters reach a text as the shared table says, each byte of a
// character in a read of its own, as a slow link or a paste cut in two
// delivers them.
TEST(TerminalKeyTest, TypedCharactersByteByByteReachATextAsOneKey) {
  for (const testing::TypedCharacter& c : testing::kTypedCharacters) {
    TerminalKeyDecoder decoder;
    std::vector<std::string> keys;
    for (char byte : std::string("x") + c.utf8 + "y") decoder.take(std::string(1, byte), 1, keys);
    std::string taken;
    for (const std::string& key : keys) {
      if (takesKey(key, Typing::Text) || takesStandIn(key, Typing::Text)) taken += key;
    }
    EXPECT_EQ(taken, "x" + c.stored + "y") << c.name;
  }
}

TEST(TerminalKeyTest, BrokenUtf8GivesNoKeyAndSpoilsNothingAfterIt) {
  const Case kCases[] = {
      {"a continuation byte alone",
       "\xa9"
       "a",
       "a"},
      {"a character cut off by a letter",
       "\xc3"
       "a\xa9",
       "a"},
      {"a character cut off by Enter", "\xe2\x82\r", "\r"},
      {"a character cut off by a sequence",
       "\xc3\x1b[D\xa9"
       "b",
       scan(75) + "b"},
      {"a character cut off by the next one", "\xc3\xc3\xa9", one(130)},
      {"an overlong slash",
       "\xc0\xaf"
       "c",
       "c"},
      {"a surrogate",
       "\xed\xa0\x80"
       "d",
       "d"},
      {"past U+10FFFF",
       "\xf4\x90\x80\x80"
       "e",
       "e"},
      {"no UTF-8 lead",
       "\xff\xf8"
       "f",
       "f"},
      {"an emoji, then a letter", "\xf0\x9f\x98\x80\xc3\xa8", one(138)},
  };
  for (const Case& c : kCases) EXPECT_EQ(keysOf(c.bytes), c.expected) << c.name;
}

TEST(TerminalKeyTest, AccentsWrittenApartAreOneLetter) {
  const std::vector<Read> kReads[] = {
      // one read: composed
      {{"citta\xcc\x80", 0}},
      {{"E\xcc\x81", 0}},
      {{"a\xcc\x88x", 0}},
      {{"n\xcc\x83"
        "C\xcc\xa7",
        0}},
      // È is not in code page 437: its stand-in E', as when it comes composed
      {{"E\xcc\x80", 0}},
      // a mark cut in two by the reads has nothing to join either
      {{"ca\xcc", 0}, {"\x80", 1}},
      // the mark in a later read than its letter: it has nothing to join
      {{"citta", 0}, {"\xcc\x80", 1}},
  };
  const std::string kExpected[] = {
      "citt" + one(133), one(144), one(132) + "x", one(164) + one(128), "E'", "ca", "citta",
  };
  for (std::size_t i = 0; i < std::size(kReads); ++i) {
    EXPECT_EQ(keysOf(kReads[i]), kExpected[i]) << i;
  }
}

}  // namespace
}  // namespace vocabolo

// What typing a character into a text gives: the bytes stored, or nothing.
// One table for every way in (the test console, the terminal's key decoder,
// the field editor, the report's answers, the quiz's line input).
#pragma once

#include <string>

namespace vocabolo::testing {

struct TypedCharacter {
  const char* name;
  const char* utf8;    // as the terminal sends it
  std::string stored;  // the CP437 bytes a text takes; "" when ignored
};

inline const TypedCharacter kTypedCharacters[] = {
    {"small letter", "a", "a"},
    {"tilde", "~", "~"},
    {"C cedilla", "\u00C7", "\x80"},
    {"e acute", "\u00E9", "\x82"},
    {"a grave", "\u00E0", "\x85"},
    {"e grave", "\u00E8", "\x8A"},
    {"i grave", "\u00EC", "\x8D"},
    {"o grave", "\u00F2", "\x95"},
    {"u grave", "\u00F9", "\x97"},
    {"E acute", "\u00C9", "\x90"},
    {"n tilde", "\u00F1", "\xA4"},
    {"pound", "\u00A3", "\x9C"},
    {"right guillemet, the last below the boxes", "\u00BB", "\xAF"},
    {"alpha, the first above the boxes", "\u03B1", "\xE0"},
    {"sharp s", "\u00DF", "\xE1"},
    {"plus-minus", "\u00B1", "\xF1"},
    {"superscript two, the last", "\u00B2", "\xFD"},
    {"e and a combining accent: the e alone", "e\u0301", "e"},
    {"E grave, which the code page lacks: E and an apostrophe", "\u00C8", "E'"},
    {"A grave: A'", "\u00C0", "A'"},
    {"I grave: I'", "\u00CC", "I'"},
    {"O grave: O'", "\u00D2", "O'"},
    {"U grave: U'", "\u00D9", "U'"},
    {"light shade, the first box code", "\u2591", ""},
    {"double vertical", "\u2551", ""},
    {"upper half block, the last box code", "\u2580", ""},
    {"placeholder", "\u25A0", ""},
    {"no-break space, code 255", "\u00A0", ""},
    {"house, code 127", "\u2302", ""},
    {"euro", "\u20AC", ""},
    {"l stroke", "\u0142", ""},
    {"emoji", "\U0001F600", ""},
};

}  // namespace vocabolo::testing

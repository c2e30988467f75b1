// The dictionary's text order as pairs of texts, the first of each coming
// first: what the order promises, for the order itself and for zsort.
#pragma once

#include <string>

namespace vocabolo::testing {

// Code page 437 bytes of the letters the table uses.
#define A_GRAVE "\x85"
#define E_ACUTE "\x82"
#define E_GRAVE "\x8A"
#define CAPITAL_E_ACUTE "\x90"
#define C_CEDILLA "\x87"
#define N_TILDE "\xA4"
#define SHARP_S "\xE1"
#define AE "\x91"

struct TextOrderPair {
  const char* name;
  std::string first;  // comes first
  std::string second;
};

inline const TextOrderPair kTextOrderPairs[] = {
    {"plain ASCII as bytes: capitals first", "Zebra", "apple"},
    {"plain ASCII as bytes: a blank before a letter", "ab c", "abc"},
    {"plain ASCII as bytes: a beginning first", "citta", "cittadino"},
    {"an accented letter with its base", "citt" A_GRAVE, "cittadino"},
    {"equal bases: the bytes decide", "citta", "citt" A_GRAVE},
    {"a grave before b", A_GRAVE, "b"},
    {"e acute after d", "d", E_ACUTE},
    {"e acute before e grave (bytes)", "perch" E_ACUTE, "perch" E_GRAVE},
    {"e grave before f", "perch" E_GRAVE, "perchf"},
    {"c cedilla with c", "fa" C_CEDILLA "ade", "fad"},
    {"n tilde with n", "ma" N_TILDE "ana", "mao"},
    {"a capital with an accent with its capital", CAPITAL_E_ACUTE "tude", "Z"},
    {"capitals still first", CAPITAL_E_ACUTE "t" E_ACUTE, "e"},
    {"sharp s as ss", "stra" SHARP_S "e", "strasso"},
    {"sharp s after ss when equal", "strasse", "stra" SHARP_S "e"},
    {"ae as ae", "ad", AE "on"},
    {"ae before af", AE, "af"},
    {"signs keep their code", "z", "\x9C"},
    {"blank padding keeps a beginning first", "citt" A_GRAVE "     ", "cittadino "},
    {"zero bytes first", std::string(3, '\0'), "   "},
};

#undef A_GRAVE
#undef E_ACUTE
#undef E_GRAVE
#undef CAPITAL_E_ACUTE
#undef C_CEDILLA
#undef N_TILDE
#undef SHARP_S
#undef AE

}  // namespace vocabolo::testing

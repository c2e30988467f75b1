// Scenarios of the quiz: a small dictionary, the way from the main menu to
// the quiz, and deleting entries as the filing program does.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace vocabolo::testing {

// English, Italian, pronunciation; record positions 1 to 4 in this order.
inline const std::vector<EntryTexts> kDictionary = {
    {"house", "casa", "KAH-zah"},
    {"dog", "cane", "KAH-neh"},
    {"housewife", "casalinga", "kah-zah-LEEN-gah"},
    {"cat", "gatto", "GAHT-toh"},
};

// The keys that reach the quiz screen from the start: Q at the main menu,
// then E (English to Italian) or I at the quiz menu.
inline std::string toQuiz(char direction = 'E') {
  return std::string("Q\r") + direction + "\r";
}

// Deletes the entries at these record positions: the key unlinked, the
// control record saved, the record blanked.
inline void deleteEntries(const std::vector<std::int16_t>& positions) {
  TestDictionary dictionary;
  for (std::int16_t position : positions) {
    if (!dictionary.removeAt(position)) throw std::logic_error("entry not in the index");
  }
}

// A stored 20-character field.
inline std::string field(const std::string& text) {
  return text + std::string(20 - text.size(), ' ');
}

}  // namespace vocabolo::testing

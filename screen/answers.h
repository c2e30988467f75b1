// Answers to one-letter questions: a letter is taken in capitals and small
// letters alike.
#pragma once

#include <optional>
#include <string>

#include "platform/number_text.h"

namespace vocabolo {

// True when `answer` is `letter` (given as a capital) in either case.
inline bool isAnswer(const std::string& answer, char letter) {
  return answer.size() == 1 && (answer[0] == letter || answer[0] == letter + ('a' - 'A'));
}

// The comparison that a letter answers, given as a capital: <E>qual,
// <L>ess or <G>reater; none for any other.
inline std::optional<Comparison> comparisonAnswer(char capital) {
  switch (capital) {
    case 'E':
      return Comparison::Equal;
    case 'L':
      return Comparison::Less;
    case 'G':
      return Comparison::Greater;
    default:
      return std::nullopt;
  }
}

}  // namespace vocabolo

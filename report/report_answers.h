// Answers to the report's one-letter questions.
#pragma once

#include <string>

namespace vocabolo {

// True when `answer` is `letter` (a capital) in either case.
inline bool isAnswer(const std::string& answer, char letter) {
  return answer.size() == 1 && (answer[0] == letter || answer[0] == letter + ('a' - 'A'));
}

}  // namespace vocabolo

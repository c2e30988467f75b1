// Answers to one-letter questions: a letter is taken in capitals and small
// letters alike.
#pragma once

#include <string>

namespace vocabolo {

// True when `answer` is `letter` (given as a capital) in either case.
inline bool isAnswer(const std::string& answer, char letter) {
  return answer.size() == 1 && (answer[0] == letter || answer[0] == letter + ('a' - 'A'));
}

}  // namespace vocabolo

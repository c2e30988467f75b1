#include "quiz/quiz_answers.h"

#include <cmath>

namespace vocabolo {

bool questionBeginsWith(std::string_view questionField, std::string_view word) {
  // The field's first L characters, L the word's length: a longer word is
  // set against the whole field and so never equals it.
  return questionField.substr(0, word.size()) == word;
}

bool checkAnswer(std::string_view answer, std::string_view expected) {
  return !answer.empty() && questionBeginsWith(expected, answer);
}

std::int64_t drawRandomPosition(std::int64_t count, Clock& clock, RandomSource& random) {
  random.reseed(clock.secondsSinceMidnight());
  const double r = random.next();
  return 1 + static_cast<std::int64_t>(std::floor(static_cast<double>(count) * r));
}

}  // namespace vocabolo

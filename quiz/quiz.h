// The vocabulary quiz: one word of an entry (drawn at random or looked up
// from a word the user types) is shown, the user types the word in the other
// language, and a running score of right and wrong answers is kept.
#pragma once

#include "filing/environment.h"
#include "filing/filing_program.h"
#include "filing/place.h"

namespace vocabolo {

enum class QuizDirection { EnglishToItalian, ItalianToEnglish };

class Quiz {
 public:
  Quiz(Environment& env, FilingProgram& filing);
  ~Quiz();

  // Draws the quiz screen and runs its menu; leaves for the filing program,
  // the program's end, or the quiz in the other direction.
  Place runQuiz(QuizDirection direction);

 private:
  Environment& env_;
  FilingProgram& filing_;
};

}  // namespace vocabolo

// The two directions of the quiz. Both use one screen and one procedure; a
// direction only names the texts of the screen and which word of an entry is
// asked and which is expected.
#pragma once

namespace vocabolo {

// Field 3, the pronunciation hint, is shown after every answer.
inline constexpr int kPronunciationField = 3;

enum class QuizDirection { EnglishToItalian, ItalianToEnglish };

struct DirectionTexts {
  const char* title;         // row 4, from column 31
  const char* leftHeading;   // row 7, column 15, above the question box
  const char* rightHeading;  // row 7, column 58, above the answer box
  int questionField;         // the entry's field shown in the question box
  int answerField;           // the entry's field the answer is checked against
};

const DirectionTexts& directionTexts(QuizDirection direction);

QuizDirection otherDirection(QuizDirection direction);

}  // namespace vocabolo

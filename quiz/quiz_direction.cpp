/*
 * Maps a direction to one of two constant records that mirror each other: headings swapped, fields
 * 1 and 2 exchanged. The records are static, so the returned reference stays good for the whole
 * run.
 */
#include "quiz/quiz_direction.h"

namespace vocabolo {

namespace {

constexpr DirectionTexts kEnglishToItalian{"ENGLISH TO ITALIAN", "ENGLISH", "ITALIAN", 1, 2};
constexpr DirectionTexts kItalianToEnglish{"ITALIAN TO ENGLISH", "ITALIAN", "ENGLISH", 2, 1};

}  // namespace

const DirectionTexts& directionTexts(QuizDirection direction) {
  return direction == QuizDirection::EnglishToItalian ? kEnglishToItalian : kItalianToEnglish;
}

QuizDirection otherDirection(QuizDirection direction) {
  return direction == QuizDirection::EnglishToItalian ? QuizDirection::ItalianToEnglish
                                                      : QuizDirection::EnglishToItalian;
}

}  // namespace vocabolo

#include "quiz/quiz.h"

namespace vocabolo {

Quiz::Quiz(Environment& env, FilingProgram& filing) : env_(env), filing_(filing) {}

Quiz::~Quiz() = default;

Place Quiz::runQuiz(QuizDirection) { return Place::EntryScreen; }

}  // namespace vocabolo

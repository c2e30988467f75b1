#include "app/program.h"

namespace vocabolo {

Program::Program(Environment& env)
    : env_(env), filing_(env), quiz_(env, filing_), report_(env, filing_) {}

Program::~Program() = default;

Place Program::dispatch(Place place) {
  switch (place) {
    case Place::Title:
      return filing_.titleScreen();
    case Place::RestartFiling:
      return filing_.restartFilingProgram();
    case Place::EntryScreen:
      return filing_.showEntryScreen();
    case Place::MainMenu:
      return filing_.mainMenu();
    case Place::QuizMenu:
      return filing_.quizMenu();
    case Place::Add:
      return filing_.editRecord();
    case Place::Get:
      return filing_.getRecord();
    case Place::Search:
      return filing_.searchRecords();
    case Place::QuizEnglishToItalian:
      return quiz_.runQuiz(QuizDirection::EnglishToItalian);
    case Place::QuizItalianToEnglish:
      return quiz_.runQuiz(QuizDirection::ItalianToEnglish);
    case Place::EnterReport:
      return report_.enterReport();
    case Place::OpenReportFiles:
      return report_.openReportFiles();
    case Place::ReportScreen:
      return report_.drawReportScreen();
    case Place::ReportMenu:
      return report_.reportMenu();
    case Place::End:
      break;
  }
  return Place::End;
}

ProgramEnd Program::run(Place start) {
  Place next = start;
  try {
    while (next != Place::End) {
      try {
        next = dispatch(next);
      } catch (const Jump& jump) {
        next = jump.place;
      }
    }
    filing_.programEnd();
    return ProgramEnd{};
  } catch (const ProgramEnd& end) {
    filing_.closeFiles();
    return end;
  }
}

}  // namespace vocabolo

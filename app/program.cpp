/*
 * Control moves by return value: dispatch calls the screen or step for a place, and its result is
 * the next place that run hands to runPlace. Exceptions are the second path. runPlace turns a Jump
 * into an ordinary next place and passes failures to the handler, while a ProgramEnd goes through
 * it untouched and is caught in run.
 */
#include "app/program.h"

#include <new>
#include <optional>
#include <string>

#include "app/untrapped_failure.h"

namespace vocabolo {

// filing_ must stay declared before quiz_ and report_, since both are handed a reference to it
// while being built.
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
  // Reached for End, which run never dispatches, and for a value outside the listed places, which
  // thus ends the loop.
  return Place::End;
}

Place Program::runPlace(Place place) {
  std::optional<RunTimeError> failure;
  try {
    return dispatch(place);
  } catch (const Jump& jump) {
    return jump.place;
  } catch (const RunTimeError& error) {
    failure = error;
  } catch (const std::bad_alloc&) {
    failure = RunTimeError(err::kOutOfMemory, "out of memory");
  }
  // Later failures leave this text alone, so it keeps naming the earliest one even after retries.
  if (firstUntrapped_.empty()) {
    firstUntrapped_ = "error " + std::to_string(failure->code()) + " at " +
                      std::to_string(placeLocation(place)) + ": " + failure->what();
  }
  // The handler is called after the catch clauses above, not inside one, because a Jump thrown
  // there would escape its sibling clauses.
  try {
    return handleUntrapped(env_.trap, place, *failure);
  } catch (const Jump& jump) {
    return jump.place;
  }
}

ProgramEnd Program::run(Place start) {
  Place next = start;
  try {
    while (next != Place::End) next = runPlace(next);
    filing_.programEnd();
    return ProgramEnd{};
  } catch (const ProgramEnd& end) {
    // The handler's message stands on the screen when the program ends, so
    // the screen is shown as it is before the terminal is given back. A
    // printout it ended in the middle keeps what was printed before.
    env_.console.present();
    env_.printer.sendNow();
    filing_.closeFiles();
    return end;
  }
}

}  // namespace vocabolo

// The program: one loop that runs the place where control goes next, until
// the program ends. A Jump thrown by an error handler lands at its place;
// ProgramEnd ends the loop, with the screen shown as the handler left it.
#pragma once

#include <string>

#include "filing/filing_program.h"
#include "platform/trap.h"
#include "program/environment.h"
#include "program/place.h"
#include "quiz/quiz.h"
#include "report/report_program.h"

namespace vocabolo {

class Program {
 public:
  explicit Program(Environment& env);
  ~Program();

  // Runs from `start` until the program ends; returns how it ended.
  ProgramEnd run(Place start = Place::Title);

  FilingProgram& filing() { return filing_; }
  // The first failure that came outside the trapped steps, "" when none. The
  // handler dealt with it, but each one is a step that should have been
  // trapped or a place computed wrongly; the fuzz targets look for them.
  const std::string& firstUntrappedFailure() const { return firstUntrapped_; }

 private:
  Place dispatch(Place place);
  // Runs one place; a Jump lands at its place, and a failure that escaped
  // the trapped steps goes to the handler in force all the same.
  Place runPlace(Place place);

  Environment& env_;
  FilingProgram filing_;
  Quiz quiz_;
  ReportProgram report_;
  std::string firstUntrapped_;
};

}  // namespace vocabolo

// The program: one loop that runs the place where control goes next, until
// the program ends. A Jump thrown by an error handler lands at its place;
// ProgramEnd ends the loop, with the screen shown as the handler left it.
#pragma once

#include "filing/environment.h"
#include "filing/filing_program.h"
#include "filing/place.h"
#include "platform/trap.h"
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

 private:
  Place dispatch(Place place);
  // Runs one place; a Jump lands at its place, and a failure that escaped
  // the trapped steps goes to the handler in force all the same.
  Place runPlace(Place place);

  Environment& env_;
  FilingProgram filing_;
  Quiz quiz_;
  ReportProgram report_;
};

}  // namespace vocabolo

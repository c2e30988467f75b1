// The program: one loop that runs the place where control goes next, until
// the program ends. A Jump thrown by an error handler lands at its place;
// ProgramEnd ends the loop.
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

  Environment& env_;
  FilingProgram filing_;
  Quiz quiz_;
  ReportProgram report_;
};

}  // namespace vocabolo

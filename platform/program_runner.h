// Running a companion program (the sort program) and waiting for it, behind
// an interface so that tests can put in their own.
#pragma once

#include <optional>
#include <string>

#include "platform/program_places.h"

namespace vocabolo {

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // The path of the companion program `name` when it is there.
  virtual std::optional<std::string> findCompanion(const std::string& name) = 0;
  // Starts the program at `path` with no arguments in the current directory,
  // without a shell, and waits until it has ended. A failure to start it is
  // RunTimeError 7 when memory is short, 5 otherwise; how it ends is not
  // looked at. A request to end the program (SIGINT, SIGTERM, SIGHUP) while
  // it runs stops it and ends the program (ProgramEnd).
  virtual void run(const std::string& path) = 0;
};

// Companions are found beside the running program, then in its helper
// directory (ProgramPlaces); they are started with their input and output on
// /dev/null so that nothing they write reaches the screen.
class PosixProgramRunner : public ProgramRunner {
 public:
  explicit PosixProgramRunner(ProgramPlaces places = ProgramPlaces::ofRunningProgram());
  std::optional<std::string> findCompanion(const std::string& name) override;
  void run(const std::string& path) override;

 private:
  ProgramPlaces places_;
};

}  // namespace vocabolo

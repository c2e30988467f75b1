// What the program uses of the world: the console, the clock, the random
// source, the files of the current directory and the running of programs,
// with the trap through which every failing step goes. Tests put in stand-ins.
#pragma once

#include "console/text_console.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_runner.h"
#include "platform/random_source.h"
#include "platform/trap.h"

namespace vocabolo {

struct Environment {
  TextConsole& console;
  Clock& clock;
  RandomSource& random;
  FileSystem& files;
  Trap& trap;
  // Starts companion programs (the sort); none: no companion is there.
  ProgramRunner* programs = nullptr;
};

}  // namespace vocabolo

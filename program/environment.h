// What the program uses of the world: the console, the printer, the clock,
// the random source, the files of the current directory, the running of programs and
// the places of the program's own files, with the trap through which every
// failing step goes. Tests put in stand-ins.
#pragma once

#include "console/printer.h"
#include "console/text_console.h"
#include "platform/change_lock.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_places.h"
#include "platform/program_runner.h"
#include "platform/random_source.h"
#include "platform/trap.h"

namespace vocabolo {

struct Environment {
  TextConsole& console;
  Printer& printer;
  Clock& clock;
  RandomSource& random;
  FileSystem& files;
  Trap& trap;
  // Starts companion programs (the sort); none: no companion is there.
  ProgramRunner* programs = nullptr;
  // Where the title screen is looked for after the current directory; none:
  // the current directory only.
  ProgramPlaces places = {};
  // Taken around each change of the dictionary, so that readers beside the
  // program never read one half made; none: no reader is kept out.
  ChangeLock* changeLock = nullptr;
};

}  // namespace vocabolo

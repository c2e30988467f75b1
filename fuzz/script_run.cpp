/*
 * Builds a fresh console, printer and trap over the real file system, types the keys and runs the
 * program until it ends, needs another key or throws.
 */
#include "fuzz/script_run.h"

#include <exception>

#include "app/program.h"
#include "console/script_console.h"
#include "console/text_console.h"
#include "platform/random_source.h"

namespace vocabolo::fuzz {

ScriptRun runProgram(const std::string& keys, Place start) {
  ScriptConsole script;
  MemoryPrinter port;
  Printer printer(port);
  PosixFileSystem files;
  TextConsole console(script, files, script);
  Trap trap;
  SeededRandom random;
  Environment env{console, printer, script, random, files, trap, nullptr};
  script.type(keys);
  ScriptRun run;
  Program program(env);
  try {
    // Running out of keys throws past this assignment, so both ended and escaped stay empty.
    run.ended = program.run(start);
  } catch (const ScriptEnded&) {
  } catch (const std::exception& escaped) {
    run.escaped = escaped.what();
  }
  run.untrapped = program.firstUntrappedFailure();
  return run;
}

}  // namespace vocabolo::fuzz

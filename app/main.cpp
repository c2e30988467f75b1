// vocabolo: the English-Italian-English vocabulary dictionary, on the
// terminal. It keeps its dictionary in the current directory.
#include <cstdio>
#include <exception>
#include <memory>

#include "app/program.h"
#include "console/cp437.h"
#include "console/printer_port.h"
#include "console/terminal_console.h"
#include "console/text_console.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_runner.h"
#include "platform/random_source.h"

int main() {
  using namespace vocabolo;
  PosixFileSystem files;
  SystemClock clock;
  SeededRandom random;
  std::unique_ptr<PrinterPort> printer = makePrinterPortFromEnvironment();
  ProgramEnd end;
  try {
    TerminalConsole terminal;
    TextConsole console(terminal, *printer, files);
    Trap trap;
    PosixProgramRunner programs;
    Environment env{console, clock, random, files, trap, &programs};
    Program program(env);
    end = program.run();
  } catch (const ProgramEnd& signalled) {
    end = signalled;
  } catch (const std::exception& failure) {
    // The terminal is back by now: the console's destructor ran.
    std::fprintf(stderr, "vocabolo: %s\n", failure.what());
    return 70;
  }
  if (!end.farewell.empty()) std::fprintf(stderr, "%s\n", cp437ToUtf8(end.farewell).c_str());
  return end.status;
}

// vocabolo: the English-Italian-English vocabulary dictionary, on the
// terminal. It keeps its dictionary in the current directory.
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/program.h"
#include "platform/cp437.h"
#include "console/printer_port.h"
#include "console/terminal_console.h"
#include "console/text_console.h"
#include "platform/clock.h"
#include "platform/directory_lock.h"
#include "platform/file_system.h"
#include "platform/program_runner.h"
#include "platform/random_source.h"

int main() {
  using namespace vocabolo;
  // One vocabolo at a time on a dictionary, decided before anything is read,
  // written or drawn; the lock is held until the program ends.
  DirectoryLock lock(".");
  if (lock.refused()) {
    std::fprintf(stderr, "vocabolo: %s\n", lock.refusal().c_str());
    return 75;
  }
  // A write past a file-size limit then fails as on a full disk (EFBIG, disk
  // full) and is reported, instead of killing the program mid-operation.
  std::signal(SIGXFSZ, SIG_IGN);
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
  // Line by line: a line end is no CP437 glyph here.
  std::size_t from = 0;
  while (from < end.farewell.size()) {
    std::size_t to = end.farewell.find('\n', from);
    if (to == std::string::npos) to = end.farewell.size();
    std::fprintf(stderr, "%s\n", cp437ToUtf8(end.farewell.substr(from, to - from)).c_str());
    from = to + 1;
  }
  return end.status;
}

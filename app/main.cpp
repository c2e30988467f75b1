// vocabolo: the English-Italian-English vocabulary dictionary, on the
// terminal. It keeps its dictionary in the current directory. It takes no
// arguments but --help and --version, which are answered before the
// terminal or any file is touched.
#include <csignal>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "app/program.h"
#include "console/pdf_paper.h"
#include "console/pdf_printer_port.h"
#include "console/printer.h"
#include "console/printer_charset.h"
#include "console/printer_format.h"
#include "console/printer_port.h"
#include "console/terminal_console.h"
#include "console/text_console.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/directory_lock.h"
#include "platform/exit_status.h"
#include "platform/file_system.h"
#include "platform/program_places.h"
#include "platform/program_runner.h"
#include "platform/random_source.h"
#include "platform/standard_options.h"
#include "store/data_files.h"
#include "store/dictionary_output.h"
#include "store/journal_place.h"

namespace {

constexpr vocabolo::ProgramInfo kProgram{"vocabolo", R"(Usage: vocabolo [--help | --version]

An English-Italian-English vocabulary dictionary on an 80x25 colour text
screen: add, get, change, delete and search entries, a quiz in either
direction, and printed word lists, sorted or not.

The dictionary lives in the current directory, in VOCABOLO.DAT, VOCABOLO.ISI
and VOCABOLO.MAP, made empty the first time. The title screen USR.SCR is
taken from the current directory when one is there, else from the one
installed with vocabolo.

Options:
  --help     print this help and end
  --version  print the version and end

Environment:
  VOCABOLO_PRINTER  where printouts go: a file or device, or |COMMAND to
                    feed a print command; LPT1.TXT in the current
                    directory when unset or empty
  VOCABOLO_PRINTER_CHARSET
                    UTF-8 (the default) or CP437: how accented letters
                    are sent to the printer
  VOCABOLO_PRINTER_FORMAT
                    text (the default) or pdf: each printout as a PDF
                    of one sheet a page, for a print system such as lp;
                    into a file, each printout is a file of its own
                    (LPT1-001.pdf, LPT1-002.pdf, ...)
  VOCABOLO_PAPER    a4 or letter: the PDF's paper; the system's paper
                    (paperconf) when unset or empty

Companion programs:
  vocabolo-check    says whether a dictionary's files fit together
  vocabolo-import   adds the entries of a word list (tab- or comma-separated,
                    or as Anki exports it)
  vocabolo-export   writes the dictionary out as a word list
)"};

}  // namespace

int main(int argc, char** argv) {
  using namespace vocabolo;
  if (const std::optional<int> end = answerNoArguments(argc, argv, kProgram)) return *end;
  // A setting the program cannot follow is refused before any file is touched.
  const SettingChoice<PrinterCharset> charset = printerCharsetFromEnvironment();
  const SettingChoice<PrinterFormat> format = printerFormatFromEnvironment();
  const SettingChoice<Paper> paper = paperFromEnvironment();
  for (const std::string* refusal : {&charset.refusal, &format.refusal, &paper.refusal}) {
    if (refusal->empty()) continue;
    std::fprintf(stderr, "vocabolo: %s\n", refusal->c_str());
    return exit_status::kBadSetting;
  }
  // Nothing the program says goes into its own dictionary.
  if (const std::optional<int> refused = refuseOutputIntoDictionary("vocabolo", ".")) {
    return *refused;
  }
  // One vocabolo at a time on a dictionary, decided before anything is read,
  // written or drawn; the lock is held until the program ends, and its change
  // lock taken around each change, for the readers beside it.
  DirectoryLock lock(".", kEntryFileName);
  if (lock.refused()) {
    std::fprintf(stderr, "vocabolo: %s\n", lock.refusal().c_str());
    return exit_status::kInUse;
  }
  if (const std::optional<std::string> refusal = hardLinkRefusal(".")) {
    std::fprintf(stderr, "vocabolo: %s\n", refusal->c_str());
    return exit_status::kNoFile;
  }
  // A write past a file-size limit then fails as on a full disk (EFBIG, disk
  // full) and is reported, instead of killing the program mid-operation.
  std::signal(SIGXFSZ, SIG_IGN);
  PosixFileSystem posixFiles;
  // The journal beside the entry file, found there from any folder of links.
  PlacedJournal files(posixFiles, journalPlace("."));
  SystemClock clock;
  SeededRandom random;
  std::unique_ptr<PrinterPort> port =
      *format.value == PrinterFormat::Pdf
          ? makePdfPrinterPortFromEnvironment(*charset.value, *paper.value)
          : makePrinterPortFromEnvironment();
  Printer printer(*port);
  printer.setCharset(*charset.value);
  ProgramEnd end;
  try {
    TerminalConsole terminal;
    TextConsole console(terminal, files, clock);
    console.setKeyCheckPacing(TextConsole::kTerminalKeyCheckPacing);
    Trap trap;
    const ProgramPlaces places = ProgramPlaces::ofRunningProgram();
    PosixProgramRunner programs(places);
    Environment env{console, printer, clock, random, files, trap, &programs, places, &lock};
    Program program(env);
    end = program.run();
  } catch (const ProgramEnd& signalled) {
    end = signalled;
  } catch (const std::exception& failure) {
    // The terminal is back by now: the console's destructor ran.
    std::fprintf(stderr, "vocabolo: %s\n", failure.what());
    return exit_status::kSoftware;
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

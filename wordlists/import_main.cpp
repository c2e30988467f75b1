// vocabolo-import [--format=tsv|csv] [--skip-existing] [--dry-run] FILE|- [DIR]:
// adds the entries of a word list to the dictionary in DIR (the current
// directory by default), all of them or none. Exit status 0: added (or, for
// a dry run, checked); 1: nothing added; 2: wrong use; 75: the dictionary in
// use by another program, or read by others for longer than ten seconds.
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input_stream.h"
#include "platform/standard_options.h"
#include "store/dictionary_output.h"
#include "store/journal_place.h"
#include "wordlists/list_import.h"

namespace {

using namespace vocabolo;

constexpr ProgramInfo kProgram = {
    "vocabolo-import",
    "Usage: vocabolo-import [--format=tsv|csv] [--skip-existing] [--dry-run] FILE|- [DIR]\n"
    "\n"
    "Adds the entries of a word list in UTF-8 (tab- or comma-separated, or as Anki\n"
    "writes it) to the dictionary in DIR, the current directory by default: every\n"
    "row is checked first, and then all are added, or none.\n"
    "\n"
    "Options:\n"
    "  --format=tsv|csv  how FILE is written (else told from its first rows)\n"
    "  --skip-existing   leave out rows whose English and Italian words are both there\n"
    "  --dry-run         check the rows and say what would be added; write nothing\n"
    "  --help            print this help and end\n"
    "  --version         print the version and end\n"
    "  FILE              the list; - reads standard input\n"
    "\n"
    "Exit status: 0 added (or checked, for a dry run), 1 nothing added, 2 wrong use,\n"
    "75 the dictionary in use by another program, or read for longer than ten seconds.\n"};

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = answerStandardOptions(argc, argv, kProgram)) return *status;
  ImportOptions options;
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
      operands.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--skip-existing") {
      options.skipExisting = true;
    } else if (argument == "--dry-run") {
      options.dryRun = true;
    } else if (argument == "--format=tsv") {
      options.format = ListFormat::Tsv;
    } else if (argument == "--format=csv") {
      options.format = ListFormat::Csv;
    } else {
      return refuseUsage(kProgram, "not an option of this program: " + argument);
    }
  }
  if (operands.empty()) return refuseUsage(kProgram, "which word list? Name a FILE, or -");
  if (operands.size() > 2) return refuseUsage(kProgram, "one FILE and one DIR at most");
  const std::filesystem::path directory = operands.size() == 2 ? operands[1] : ".";
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    return refuseUsage(kProgram, directory.string() + " is not a directory");
  }
  if (const auto refused = refuseOutputIntoDictionary(kProgram.name, directory.string())) {
    return *refused;
  }
  // A size limit on files is a full disk, not the end of the program.
  std::signal(SIGXFSZ, SIG_IGN);
  options.inputName = operands[0];
  options.progress = ::isatty(STDERR_FILENO) != 0;
  try {
    // Said on standard error, a terminal, when a FIFO makes the program wait.
    const auto waiting = [&] {
      if (options.progress) {
        std::cerr << "vocabolo-import: waiting for a program to write the list to " << operands[0]
                  << "...\n";
      }
    };
    InputStream input =
        operands[0] == "-" ? InputStream::standardInput("-") : InputStream(operands[0], waiting);
    options.fromPipe = input.isPipe();
    // The dictionary's files are named in the current directory.
    std::filesystem::current_path(directory);
    if (!options.dryRun) {
      if (const auto refusal = hardLinkRefusal(".")) {
        std::cerr << "vocabolo-import: " << *refusal << "; nothing was added.\n";
        return 1;
      }
    }
    PosixFileSystem posixFiles;
    PlacedJournal files(posixFiles, journalPlace("."));
    return runImport(
        options, [&](char* out, std::size_t size) { return input.read(out, size); }, files,
        std::cout, std::cerr);
  } catch (const std::exception& failure) {
    std::cerr << "vocabolo-import: " << failure.what() << "; nothing was added.\n";
    return 1;
  }
}

// vocabolo-export [--format=tsv|csv|anki|mnemosyne|apkg] [--order=english|italian|file]
// [--output=FILE] [--deck=NAME] [--notetype=NAME] [DIR]: writes the active entries of the
// dictionary in DIR (the current directory by default) as a UTF-8 word list, or as an Anki
// package. Exit status 0: written; 1: nothing written (the dictionary damaged, a change to it
// that did not end in time, or a failure); 2: wrong use.
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/standard_options.h"
#include "store/dictionary_output.h"
#include "store/journal_place.h"
#include "wordlists/list_export.h"

namespace {

using namespace vocabolo;

// The formats and orders listed here are kept by hand beside kFormats and kOrders: a choice added
// to one must be added to the other.
constexpr ProgramInfo kProgram = {
    "vocabolo-export",
    "Usage: vocabolo-export [--format=tsv|csv|anki|mnemosyne|apkg]\n"
    "                       [--order=english|italian|file] [--output=FILE]\n"
    "                       [--deck=NAME] [--notetype=NAME] [DIR]\n"
    "\n"
    "Writes the entries of the dictionary in DIR, the current directory by default,\n"
    "as a word list in UTF-8, one entry a row, or as an Anki package.\n"
    "\n"
    "Options:\n"
    "  --format=tsv|csv|anki         tab-separated (the default), RFC 4180 CSV, or\n"
    "                                notes for Anki's File > Import\n"
    "  --format=mnemosyne            Vocabulary cards for Mnemosyne's File > Import,\n"
    "                                \"Tab-separated text\"\n"
    "  --format=apkg                 an Anki package (.apkg) of vocabolo's own note\n"
    "                                type, for Anki or Mnemosyne\n"
    "  --order=english|italian|file  by the English word (the default), by the\n"
    "                                Italian word, or in the order they were added\n"
    "  --output=FILE                 write FILE instead of standard output: a file\n"
    "                                whole or not at all, a FIFO or a device as it\n"
    "                                stands\n"
    "  --deck=NAME                   anki, apkg: the deck of the notes (Vocabolo)\n"
    "  --notetype=NAME               anki: their note type (Basic (and reversed\n"
    "                                card)): any whose first field takes the\n"
    "                                English word and the second the rest\n"
    "  --help                        print this help and end\n"
    "  --version                     print the version and end\n"
    "\n"
    "Exit status: 0 exported, 1 nothing exported, 2 wrong use (standard output or\n"
    "error into the dictionary too).\n"};

// The value is a plain int so that one type and one lookup serve both enums; main casts it back to
// the enum of the table it searched.
struct Choice {
  std::string_view text;
  int value;
};

constexpr Choice kFormats[] = {{"--format=tsv", static_cast<int>(ExportFormat::Tsv)},
                               {"--format=csv", static_cast<int>(ExportFormat::Csv)},
                               {"--format=anki", static_cast<int>(ExportFormat::Anki)},
                               {"--format=mnemosyne", static_cast<int>(ExportFormat::Mnemosyne)},
                               {"--format=apkg", static_cast<int>(ExportFormat::AnkiPackage)}};
constexpr Choice kOrders[] = {{"--order=english", static_cast<int>(ExportOrder::English)},
                              {"--order=italian", static_cast<int>(ExportOrder::Italian)},
                              {"--order=file", static_cast<int>(ExportOrder::File)}};

// The time the reproducible-builds convention names for what a program
// makes, SOURCE_DATE_EPOCH, into `stamp` when it is set; false when it
// holds no number of seconds since 1970.
bool stampFromEnvironment(std::optional<std::int64_t>& stamp) {
  // A null pointer cannot make a string_view, so an unset variable is taken as an empty one.
  const char* set = std::getenv("SOURCE_DATE_EPOCH");
  const std::string_view value = set == nullptr ? "" : set;
  // Unset or empty is no error: `stamp` stays without a value. Returning here also keeps
  // value.front() below from reading an empty view.
  if (value.empty()) return true;
  std::int64_t seconds = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  // from_chars accepts a minus sign and stops quietly at the first character that is no digit,
  // hence the tests of the first character and of the end: "-5" is refused, and so is "12x", which
  // parses as 12 but ends before the x. A number too large for 64 bits comes back as an error.
  if (value.front() < '0' || value.front() > '9' || error != std::errc() ||
      end != value.data() + value.size()) {
    return false;
  }
  stamp = seconds;
  return true;
}

// Compares the whole argument, so "--format=xml" finds nothing and ends in the refusal of unknown
// options. The pointer goes into the constant table and stays valid.
const Choice* chosen(std::string_view argument, const auto& choices) {
  for (const Choice& choice : choices) {
    if (argument == choice.text) return &choice;
  }
  return nullptr;
}

}  // namespace

// Wrong use is settled before the working directory changes and before any export starts, each
// refusal returning at once.
int main(int argc, char** argv) {
  if (const auto status = answerStandardOptions(argc, argv, kProgram)) return *status;
  ExportOptions options;
  std::vector<std::string> operands;
  bool optionsEnded = false;
  constexpr std::string_view kOutput = "--output=";
  constexpr std::string_view kDeck = "--deck=";
  constexpr std::string_view kNoteType = "--notetype=";
  bool deckNamed = false, noteTypeNamed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // A lone "-" is not an operand and is refused as an unknown option. An empty argument is one,
    // and fails the directory test later.
    if (optionsEnded || argument.empty() || argument[0] != '-') {
      operands.push_back(argument);
    } else if (argument == "--") {
      // Only the first "--" is dropped; a second one is taken as an operand, since optionsEnded is
      // tested first.
      optionsEnded = true;
    } else if (const Choice* format = chosen(argument, kFormats)) {
      // A later --format replaces an earlier one; the same holds for the other options.
      options.format = static_cast<ExportFormat>(format->value);
    } else if (const Choice* order = chosen(argument, kOrders)) {
      options.order = static_cast<ExportOrder>(order->value);
    } else if (argument.starts_with(kOutput) && argument.size() > kOutput.size()) {
      // "--output=" with no name does not get here: it falls through to the refusal of unknown
      // options.
      options.output = argument.substr(kOutput.size());
    } else if (argument.starts_with(kDeck)) {
      options.anki.deck = argument.substr(kDeck.size());
      // Checked as soon as it is read, so a bad name is refused even if a later --deck would
      // replace it.
      if (const auto why = deckNameRefusal(options.anki.deck)) {
        return refuseUsage(kProgram, "--deck: the name " + *why);
      }
      // Remembers that the option was given, which the name alone cannot tell, as it may equal the
      // default.
      deckNamed = true;
    } else if (argument.starts_with(kNoteType)) {
      options.anki.noteType = argument.substr(kNoteType.size());
      if (const auto why = noteTypeNameRefusal(options.anki.noteType)) {
        return refuseUsage(kProgram, "--notetype: the name " + *why);
      }
      noteTypeNamed = true;
    } else {
      return refuseUsage(kProgram, "not an option of this program: " + argument);
    }
  }
  if (operands.size() > 1) return refuseUsage(kProgram, "one DIR at most");
  const bool package = options.format == ExportFormat::AnkiPackage;
  // Tested after the loop because --format may follow --deck: "--deck=Verbs --format=anki" is
  // accepted.
  if (deckNamed && options.format != ExportFormat::Anki && !package) {
    return refuseUsage(kProgram, "--deck is for --format=anki and --format=apkg");
  }
  if (noteTypeNamed && options.format != ExportFormat::Anki) {
    return refuseUsage(kProgram, "--notetype is for --format=anki");
  }
  if (package && !options.output && ::isatty(STDOUT_FILENO) == 1) {
    return refuseUsage(kProgram,
                       "an Anki package is no text for a terminal: give --output=FILE.apkg, "
                       "or send standard output to a file");
  }
  // Read for a package alone: with the other formats a malformed value in the environment does not
  // stop the export.
  if (package && !stampFromEnvironment(options.stamp)) {
    return refuseUsage(kProgram, "SOURCE_DATE_EPOCH is not a number of seconds");
  }
  const std::filesystem::path directory = operands.empty() ? "." : operands[0];
  std::error_code error;
  // With the error_code overload a path that is missing or cannot be examined gives false instead
  // of an exception, and so ends as wrong use.
  if (!std::filesystem::is_directory(directory, error)) {
    return refuseUsage(kProgram, directory.string() + " is not a directory");
  }
  // Asked while a relative DIR still resolves from where the program was started.
  if (const auto refused = refuseOutputIntoDictionary(kProgram.name, directory.string())) {
    return *refused;
  }
  // By default this signal kills a process that writes past its file size limit. Ignored, it lets
  // the write fail with an error that the program can report.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    // FILE is named from where the program was started.
    if (options.output) options.output = std::filesystem::absolute(*options.output);
    // From here "." is DIR. A relative FILE has to be made absolute before this step, or it would
    // land inside DIR: started in /tmp with --output=words.tsv, the export goes to /tmp/words.tsv.
    std::filesystem::current_path(directory);
  } catch (const std::exception& failure) {
    std::cerr << "vocabolo-export: " << failure.what() << "; nothing was exported.\n";
    return 1;
  }
  // Declared before `files`, which is built over it, so that it is destroyed after it.
  PosixFileSystem posixFiles;
  // The "." stands for DIR only because the working directory has changed by now.
  PlacedJournal files(posixFiles, journalPlace("."));
  return runExport(options, files, std::cout, std::cerr);
}

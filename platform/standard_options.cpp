/*
 * Answers the common options and reports wrong use, giving back an exit status, or nothing when
 * the program should go on. These functions print but do not end the process, so the caller has to
 * return the status.
 */
#include "platform/standard_options.h"

#include <cstdio>
#include <string>

#include "platform/version.h"

namespace vocabolo {

namespace {

void put(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

// The first of the two options found decides, and other arguments are passed over: "x --help"
// prints the usage and gives 0.
std::optional<int> answerStandardOptions(int argc, char** argv, const ProgramInfo& program) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;  // what follows is not an option
    if (argument == "--help") {
      put(stdout, program.usage);
      return 0;
    }
    if (argument == "--version") {
      // A string_view need not end in a zero byte, so its length is passed along.
      std::printf("%.*s %s\n", static_cast<int>(program.name.size()), program.name.data(),
                  kVersion);
      return 0;
    }
  }
  return std::nullopt;
}

std::optional<int> answerNoArguments(int argc, char** argv, const ProgramInfo& program) {
  if (const std::optional<int> answered = answerStandardOptions(argc, argv, program)) {
    return answered;
  }
  // Whatever is left is refused, a lone "--" too, and the message names the first argument.
  if (argc <= 1) return std::nullopt;
  return refuseUsage(program, "takes no arguments: '" + std::string(argv[1]) + "'");
}

int refuseUsage(const ProgramInfo& program, std::string_view why) {
  if (!why.empty()) {
    put(stderr, program.name);
    put(stderr, ": ");
    put(stderr, why);
    put(stderr, "\n");
  }
  put(stderr, program.usage);
  return 2;
}

}  // namespace vocabolo

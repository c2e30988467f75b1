// The options that every vocabolo program takes: --help prints what the
// program does and how to call it, --version its name and the version. Both
// are answered before the program touches the terminal or any file.
#pragma once

#include <optional>
#include <string_view>

namespace vocabolo {

struct ProgramInfo {
  std::string_view name;   // "vocabolo-check"
  std::string_view usage;  // the text --help prints, ending in a line end
};

// When an argument is --help or --version, prints the answer on standard
// output and returns 0, the status to end with; otherwise nothing.
std::optional<int> answerStandardOptions(int argc, char** argv, const ProgramInfo& program);

// For a program that takes no arguments but those two: when there are any,
// the status to end with (after the answer to --help or --version, or the
// refusal of anything else, "NAME: takes no arguments: 'X'"); otherwise
// nothing.
std::optional<int> answerNoArguments(int argc, char** argv, const ProgramInfo& program);

// For wrong use: "NAME: WHY" (when a reason is given) and the usage on
// standard error; returns 2, the status of wrong use.
int refuseUsage(const ProgramInfo& program, std::string_view why = {});

}  // namespace vocabolo

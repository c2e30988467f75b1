// vocabolo-check [directory]: checks that the dictionary's three files in the
// directory (the current one by default) fit together, and says what it
// found. Exit status 0: the dictionary is whole; 1: it is damaged; 2: wrong
// use, a file that cannot be read, or a change that did not end in time.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "check/dictionary_check.h"
#include "platform/directory_lock.h"
#include "platform/standard_options.h"
#include "store/data_files.h"
#include "store/dictionary_output.h"

namespace {

constexpr vocabolo::ProgramInfo kProgram{"vocabolo-check",
                                         R"(Usage: vocabolo-check [--help | --version] [DIRECTORY]

Checks that the three files of the vocabolo dictionary in DIRECTORY (the
current directory by default) fit together, and says in plain words what it
found. It only reads them, beside a vocabolo too, waiting for a change it is
making to end.

Options:
  --help     print this help and end
  --version  print the version and end

Exit status: 0 the dictionary is whole, 1 it is damaged, 2 wrong use (standard
output or error into the dictionary too), a file that cannot be read, or a
change that did not end within 5 seconds.
)"};

}  // namespace

int main(int argc, char** argv) {
  using namespace vocabolo;
  if (const std::optional<int> answered = answerStandardOptions(argc, argv, kProgram)) {
    return *answered;
  }
  // One directory at most; "--" lets it begin with a dash.
  std::vector<std::string> operands;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (options && argument == "--") {
      options = false;
    } else if (options && argument.size() > 1 && argument.front() == '-') {
      return refuseUsage(kProgram, "unknown option '" + argument + "'");
    } else {
      operands.push_back(argument);
    }
  }
  if (operands.size() > 1) return refuseUsage(kProgram, "one directory at most");
  const std::filesystem::path directory = operands.empty() ? "." : operands.front();
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    std::fprintf(stderr, "vocabolo-check: %s is not a directory\n", directory.c_str());
    return 2;
  }
  if (const auto refused = refuseOutputIntoDictionary(kProgram.name, directory.string())) {
    return *refused;
  }
  // A vocabolo at work may be halfway through a change: wait for it to end.
  DirectoryLock lock(directory.string(), kEntryFileName, DirectoryLock::Mode::Shared,
                     [](const std::string& what) {
                       std::fprintf(stderr, "vocabolo-check: %s...\n", what.c_str());
                     });
  if (lock.refused()) {
    std::fprintf(stderr, "vocabolo-check: %s; check it when that has ended\n",
                 lock.refusal().c_str());
    return 2;
  }
  try {
    const CheckResult result = checkDictionary(readDictionaryFiles(directory));
    // All is read: a change waiting for the checker may be made.
    lock.release();
    std::printf("vocabolo-check: %s\n%s",
                std::filesystem::absolute(directory, error).lexically_normal().c_str(),
                describe(result).c_str());
    return result.whole() ? 0 : 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vocabolo-check: %s\n", failure.what());
    return 2;
  }
}

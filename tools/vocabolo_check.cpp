// vocabolo-check [directory]: checks that the dictionary's three files in the
// directory (the current one by default) fit together, and says what it
// found. Exit status 0: the dictionary is whole; 1: it is damaged; 2: wrong
// use, a file that cannot be read, or a vocabolo working on the files now.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/directory_lock.h"
#include "tools/dictionary_check.h"

int main(int argc, char** argv) {
  using namespace vocabolo;
  if (argc > 2 ||
      (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::fprintf(stderr, "usage: vocabolo-check [directory]\n");
    return 2;
  }
  const std::filesystem::path directory = argc == 2 ? argv[1] : ".";
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    std::fprintf(stderr, "vocabolo-check: %s is not a directory\n", directory.c_str());
    return 2;
  }
  // A vocabolo at work may be halfway through an operation: wait for it.
  DirectoryLock lock(directory.string(), DirectoryLock::Mode::Shared);
  if (lock.refused()) {
    std::fprintf(stderr, "vocabolo-check: %s; check it when that has ended\n",
                 lock.refusal().c_str());
    return 2;
  }
  try {
    const CheckResult result = checkDictionary(readDictionaryFiles(directory));
    std::printf("vocabolo-check: %s\n%s",
                std::filesystem::absolute(directory, error).lexically_normal().c_str(),
                describe(result).c_str());
    return result.whole() ? 0 : 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vocabolo-check: %s\n", failure.what());
    return 2;
  }
}

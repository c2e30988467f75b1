// zsort: sorts the entry file named in "ZSORTJOB.CMD" by its key field and
// leaves the record positions in that order in "SRTDLIST.FW3". The report
// starts it in the data directory, with no arguments, and waits for it.
#include <iostream>
#include <optional>

#include "platform/file_system.h"
#include "platform/standard_options.h"
#include "zsort/zsort_program.h"

namespace {

constexpr vocabolo::ProgramInfo kProgram{"zsort", R"(Usage: zsort [--help | --version]

The sort program of vocabolo's sorted printout, which vocabolo starts in the
dictionary's directory: it sorts the entry file named in ZSORTJOB.CMD there
by the key field the job gives, and leaves the record positions in that
order in SRTDLIST.FW3. It is not a command to run by hand.
)"};

}  // namespace

int main(int argc, char** argv) {
  using namespace vocabolo;
  if (const std::optional<int> end = answerNoArguments(argc, argv, kProgram)) return *end;
  PosixFileSystem files;
  return runZsort(files, std::cerr);
}

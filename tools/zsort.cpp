// zsort: sorts the entry file named in "ZSORTJOB.CMD" by its key field and
// leaves the record positions in that order in "SRTDLIST.FW3". The report
// starts it in the data directory, with no arguments, and waits for it.
#include <iostream>

#include "tools/zsort_program.h"

int main(int argc, char**) {
  if (argc > 1) {
    std::cerr << "zsort: takes no arguments; it reads ZSORTJOB.CMD in the current directory\n";
    return 2;
  }
  return vocabolo::runZsort(std::cerr);
}

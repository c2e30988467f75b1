// zsort, the sort program the report runs: in the current directory it reads
// the job "ZSORTJOB.CMD", the keys of the entry file the job names, and writes
// the sorted list "SRTDLIST.FW3".
//
// It either writes the whole list and returns 0, or writes one line
// "zsort: <why>" to `errors`, returns 1 and leaves any earlier list as it was.
#pragma once

#include <ostream>

namespace vocabolo {

int runZsort(std::ostream& errors);

}  // namespace vocabolo

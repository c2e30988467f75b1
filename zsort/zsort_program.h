// zsort, the sort program the report runs: in the current directory it reads
// the job "ZSORTJOB.CMD", the keys of the entry file the job names, and writes
// the sorted list "SRTDLIST.FW3".
//
// The list is put in place whole (platform/file_replacement.h). It either
// writes the whole list and returns 0, or writes one line "zsort: <why>" to
// `errors`, returns 1 and leaves any earlier list as it was.
#pragma once

#include <ostream>

#include "platform/file_system.h"

namespace vocabolo {

int runZsort(FileSystem& files, std::ostream& errors);

}  // namespace vocabolo

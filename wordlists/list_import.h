// vocabolo-import's work: a word list read and checked as it comes, every
// row of it, then added to the dictionary of the current directory in one
// operation of the store, or not at all.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/file_system.h"
#include "wordlists/list_cells.h"
#include "wordlists/list_reading.h"

namespace vocabolo {

struct ImportOptions {
  std::optional<ListFormat> format;  // else told from the list (list_layout.h)
  bool skipExisting = false;
  bool dryRun = false;
  std::string inputName = "-";  // how faults name the file; "-" is standard input
  bool progress = false;        // a progress line on `err` when the work is long
  bool fromPipe = false;        // the list comes from a pipe or a FIFO
};

// Adds the list to the dictionary in the current directory, through `files`,
// under the one-copy lock (shared for a dry run). The faults, refusals and
// failures go to `err`, the closing summary to `out`. Returns the exit
// status: 0 done, 1 nothing added.
int runImport(const ImportOptions& options, const ByteSource& input, FileSystem& files,
              std::ostream& out, std::ostream& err);

}  // namespace vocabolo

// vocabolo-export's work: the active entries of the dictionary in the
// current directory written out as a word list, read under the one-copy
// lock taken shared, without a write to the dictionary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

#include "platform/file_system.h"
#include "wordlists/anki_export.h"
#include "wordlists/list_writer.h"

namespace vocabolo {

enum class ExportOrder {
  English,  // the index's order
  Italian,  // by the Italian word, equal ones in the index's order
  File,     // record order: the order the entries were added in
};

struct ExportOptions {
  ExportFormat format = ExportFormat::Tsv;
  ExportOrder order = ExportOrder::English;
  std::optional<std::filesystem::path> output;  // else `out`
  AnkiTarget anki;                              // for ExportFormat::Anki and AnkiPackage
  // The time a package is stamped with, in seconds since 1970; else now.
  std::optional<std::int64_t> stamp;
};

// The list, written to the output file or to `out`; refusals and failures
// go to `err`, and then nothing is written. Returns the exit status: 0
// done, 1 not.
int runExport(const ExportOptions& options, FileSystem& files, std::ostream& out,
              std::ostream& err);

}  // namespace vocabolo

// The sort job, what the report asks zsort to do, read from "ZSORTJOB.CMD"
// (its lines: store/sort_job_format.h) and checked.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "store/data_files.h"

namespace vocabolo {

// Why zsort cannot do its job; the message is one line, without "zsort: ".
class SortFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class KeyType {
  Text,    // "A": the key's bytes as unsigned codes over the full width
  Number,  // "N": the number the key's text begins with
};

// A job that has passed every check: the name has no directory part, the
// record length and key width are at least 1, and the key lies inside the
// record (0 <= keyOffset, keyOffset + keyWidth <= recordLength).
struct SortJob {
  std::string entryFile;
  int recordLength = 0;
  KeyType keyType = KeyType::Text;
  int keyWidth = 0;
  int keyOffset = 0;
};

// The job that `text` (the job file's bytes) describes. Throws SortFailure for
// a job that is malformed or that names something zsort cannot use. Type codes
// other than "A" and "N" ("Z", the display-only fields, among them: they are
// not in the record) are refused.
SortJob parseSortJob(std::string_view text);

// Reads and parses the job file `name`. A file that cannot be read is the
// file system's RunTimeError; one too long for a job is a SortFailure.
SortJob readSortJob(FileSystem& files, const std::string& name = kSortJobName);

// `text` made safe to quote in a one-line message: control bytes become '?'.
std::string printable(std::string_view text);

}  // namespace vocabolo

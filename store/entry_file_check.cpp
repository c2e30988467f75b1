/*
 * Divides the entry file's length by its record length and throws when anything is left over.
 */
#include "store/entry_file_check.h"

#include <string>

#include "platform/run_time_error.h"

namespace vocabolo {

void checkEntryFileLength(RecordFile& entryFile) {
  const std::uint64_t length = entryFile.length();
  const auto recordLength = static_cast<std::uint64_t>(entryFile.recordLength());
  // An empty file passes, zero being a whole number of records.
  if (length % recordLength == 0) return;
  throw RunTimeError(err::kInternal, entryFile.name() + " is " + std::to_string(length) +
                                         " bytes long, not a whole number of " +
                                         std::to_string(recordLength) + "-byte records");
}

}  // namespace vocabolo

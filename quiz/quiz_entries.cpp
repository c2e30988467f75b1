// The quiz's own reading of the entry file: opened read-only before every
// word, read in file order, one record at a time.
#include <limits>

#include "quiz/quiz.h"
#include "quiz/quiz_answers.h"
#include "quiz/quiz_locations.h"
#include "store/data_files.h"
#include "store/zero_bytes.h"

namespace vocabolo {

void Quiz::closeAllFiles() {
  filing_.closeFiles();
  entryFile_.reset();
}

bool Quiz::openEntryFile() {
  entryFile_.reset();
  return env_.trap.step(loc::kQuizOpenEntryFile, [&] {
    entryFile_ = std::make_unique<RecordFile>(env_.files.openForReading(kEntryFileName),
                                              table_.recordLength());
  });
}

std::optional<std::int64_t> Quiz::scanEntries(const std::function<bool(std::int64_t)>& wanted) {
  if (!openEntryFile()) return std::nullopt;  // the handler skipped it: nothing to read
  std::int64_t records = 0;
  env_.trap.attempt(loc::kQuizFileLength, [&] { records = entryFile_->recordCountRounded(); });
  std::int64_t liveEntries = 0;
  for (std::int64_t n = 1; n <= records; ++n) {
    // A read the handler skips counts as a record that a deletion or a
    // change of key left as zero bytes throughout.
    entry_.blank();
    env_.trap.attempt(loc::kQuizReadEntry, [&] { entryFile_->read(n, entry_.bytes()); });
    if (allZero(entry_.bytes())) continue;
    ++liveEntries;
    if (wanted(liveEntries)) return n;
  }
  return std::nullopt;
}

void Quiz::countOne(std::int16_t& count, int location) {
  // The counts are 16-bit: one answer past 32,767 is a numeric overflow.
  env_.trap.attempt(location, [&] {
    if (count == std::numeric_limits<std::int16_t>::max()) throw RunTimeError(err::kOverflow);
    ++count;
  });
}

}  // namespace vocabolo

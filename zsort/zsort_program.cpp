#include "zsort/zsort_program.h"

#include <new>

#include "platform/file_replacement.h"
#include "store/data_files.h"
#include "zsort/entry_keys.h"
#include "zsort/sort_job.h"
#include "zsort/sorted_list.h"

namespace vocabolo {

int runZsort(FileSystem& files, std::ostream& errors) {
  try {
    const SortJob job = readSortJob(files);
    const EntryKeys keys = readEntryKeys(files, job);
    replaceWholeFile(files, kSortedListName, encodeSortedList(sortPositions(keys)));
    return 0;
  } catch (const SortFailure& failure) {
    errors << "zsort: " << failure.what() << "\n";
  } catch (const RunTimeError& failure) {
    // The names come from the job: no control byte of theirs reaches the line.
    errors << "zsort: " << printable(failure.what()) << "\n";
  } catch (const std::bad_alloc&) {
    errors << "zsort: out of memory\n";
  }
  return 1;
}

}  // namespace vocabolo

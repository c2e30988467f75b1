#include "zsort/zsort_program.h"

#include <new>

#include "zsort/entry_keys.h"
#include "zsort/sort_job.h"
#include "zsort/sorted_list.h"

namespace vocabolo {

int runZsort(std::ostream& errors) {
  try {
    const SortJob job = readSortJob();
    const EntryKeys keys = readEntryKeys(job);
    writeSortedList(encodeSortedList(sortPositions(keys)));
    return 0;
  } catch (const SortFailure& failure) {
    errors << "zsort: " << failure.what() << "\n";
  } catch (const std::bad_alloc&) {
    errors << "zsort: out of memory\n";
  }
  return 1;
}

}  // namespace vocabolo

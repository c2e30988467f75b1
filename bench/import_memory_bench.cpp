// The store's share of an import's memory and time: 32,767 whole entry
// records handed to KeyIndex::importEntries in an empty folder, as
// vocabolo-import hands them over once the list is read. Prints the peak
// resident memory of the process (getrusage), what it held just before the
// call (the records themselves), the difference (what the store adds), and
// the time of the call.
//
//     build/bench/import_memory_bench
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <stdlib.h>

#include "platform/file_system.h"
#include "platform/trap.h"
#include "store/field_table.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "store/record_file.h"

namespace {

using namespace vocabolo;

constexpr int kRecords = kMaxEntries;

// The resident memory now, from /proc/self/statm, in KiB.
long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Records back to back, as the import takes them: a key of the list's kind,
// the rest of the record full.
std::string makeRecords(int recordLength) {
  std::string records;
  records.reserve(static_cast<std::size_t>(kRecords) * static_cast<std::size_t>(recordLength));
  for (int n = 0; n < kRecords; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "word%05d", (n * 7919) % kRecords);
    std::string record = padded(key, kKeyLength);
    record.resize(static_cast<std::size_t>(recordLength), 'x');
    records += record;
  }
  return records;
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vocabolo-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(pattern);
  {
    const FieldTable table;
    PosixFileSystem files;
    Trap trap;
    IndexState state;
    RecordFile entries(files.openOrCreate("VOCABOLO.DAT"), table.recordLength());
    KeyIndex index(files, trap, state, kFilingNodeCacheSize);
    index.attachEntryFile(&entries);
    index.openIndex();
    std::string records = makeRecords(table.recordLength());
    const long before = residentKiB();
    const auto start = std::chrono::steady_clock::now();
    const bool stored = index.importEntries(std::move(records));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peak = peakKiB();
    std::printf("importEntries of %d records: %s\n", kRecords, stored ? "stored" : "NOT stored");
    std::printf("peak resident memory  %8.1f MB\n", static_cast<double>(peak) / 1024);
    std::printf("held before the call  %8.1f MB (the records)\n",
                static_cast<double>(before) / 1024);
    std::printf("added by the store    %8.1f MB\n", static_cast<double>(peak - before) / 1024);
    std::printf("time of the call      %8.1f ms\n", seconds * 1000);
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(pattern);
  return 0;
}

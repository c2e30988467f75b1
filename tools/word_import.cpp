#include "tools/word_import.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstring>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/trap.h"
#include "store/field_table.h"
#include "store/key_index.h"
#include "store/write_journal.h"
#include "tools/dictionary_entries.h"
#include "tools/entry_rows.h"
#include "tools/list_reading.h"
#include "tools/progress_line.h"
#include "tools/read_only_files.h"

namespace vocabolo {

namespace {

// An entry is told from another by its English and Italian words, the
// first two fields, stored side by side.
constexpr std::size_t kPairBytes = 2 * kKeyLength;

// Remembers the first failure and skips the step: the store then writes
// nothing more of the operation, and takes back what it can.
class ImportHandler : public ErrorHandler {
 public:
  Outcome handle(const RunTimeError& error, int) override {
    if (!failure) failure = error.what();
    return Outcome::Skip;
  }
  std::optional<std::string> failure;
};

std::string entries(std::size_t count) {
  return withThousands(count) + (count == 1 ? " entry" : " entries");
}

// Leaves out the records whose English and Italian words are both those of
// an entry of the dictionary, closing up the others in place; returns how
// many. (Records that repeat one before them were left out as they were read.)
std::size_t dropExisting(std::string& records, std::size_t length, OpenDictionary& dictionary) {
  std::vector<std::int16_t> nodes = dictionary.nodesInKeyOrder();
  std::sort(nodes.begin(), nodes.end());
  std::string pairs;
  pairs.reserve(nodes.size() * kPairBytes);
  dictionary.readEntries(
      nodes, [&](std::int16_t, std::string_view record) { pairs += record.substr(0, kPairBytes); });
  std::unordered_set<std::string_view> present;
  for (std::size_t at = 0; at < pairs.size(); at += kPairBytes) {
    present.insert(std::string_view(pairs).substr(at, kPairBytes));
  }
  std::size_t kept = 0;
  for (std::size_t at = 0; at < records.size(); at += length) {
    if (present.contains(std::string_view(records).substr(at, kPairBytes))) continue;
    if (kept != at) std::memmove(records.data() + kept, records.data() + at, length);
    kept += length;
  }
  const std::size_t dropped = (records.size() - kept) / length;
  records.resize(kept);
  return dropped;
}

// Hands the records, back to back, to the key index: the buffer whole,
// moved, where importEntries takes one; else one by one, as it took them
// before, the buffer given back first.
template <typename Index>
bool importRecords(Index& index, std::string& records, std::size_t length) {
  if constexpr (requires { index.importEntries(std::move(records)); }) {
    return index.importEntries(std::move(records));
  } else {
    std::vector<std::string> each;
    each.reserve(records.size() / length);
    for (std::size_t at = 0; at < records.size(); at += length) {
      each.push_back(records.substr(at, length));
    }
    std::string().swap(records);
#ifdef __GLIBC__
    // The program keeps freed memory for its next buffer; these pages the
    // journal's image would not fit in, so they go back now.
    malloc_trim(0);
#endif
    return index.importEntries(std::move(each));
  }
}

// Lists the faults of a refused list; returns the exit status.
int reportFaults(const EntryRows& rows, const std::string& fileName, std::ostream& err) {
  const std::vector<std::string> faults = rows.faults();
  for (const std::string& fault : faults) err << fault << "\n";
  if (rows.faultCount() > faults.size()) {
    err << fileName << ": " << withThousands(rows.faultCount() - faults.size()) << " more faults\n";
  }
  err << "vocabolo-import: " << withThousands(rows.faultCount())
      << (rows.faultCount() == 1 ? " fault" : " faults") << " in " << fileName
      << "; nothing was added.\n";
  return 1;
}

// Adds the checked records to the dictionary in the current directory,
// under the lock; returns the exit status.
int addRecords(const ImportOptions& options, EntryRows& rows, FileSystem& realFiles,
               ProgressLine& progress, std::ostream& out, std::ostream& err) {
  const auto refuse = [&](const std::string& why) {
    err << "vocabolo-import: " << why << (why.ends_with("\n") ? "" : "; ")
        << "nothing was added.\n";
    return 1;
  };
  const DirectoryLock lock(
      ".", options.dryRun ? DirectoryLock::Mode::Shared : DirectoryLock::Mode::Exclusive);
  if (lock.refused()) return refuse(lock.refusal());
  ImportHandler handler;
  try {
    // A dry run writes nothing, not even to finish a stopped operation.
    if (const auto why = dictionaryRefusal(".", options.dryRun)) return refuse(*why);
    ReadOnlyFileSystem readOnly(realFiles);
    OpenDictionary dictionary(
        options.dryRun ? static_cast<FileSystem&>(readOnly) : realFiles,
        options.dryRun ? OpenDictionary::Use::Read : OpenDictionary::Use::Change, &handler);
    std::string& records = rows.records();
    const std::size_t length = rows.recordLength();
    std::size_t skipped = rows.repeatedCount();
    if (options.skipExisting) skipped += dropExisting(records, length, dictionary);
    if (handler.failure) return refuse(*handler.failure);

    // As for Add: an emptied tree numbers from 1 again.
    const IndexState& state = dictionary.state();
    const std::size_t kept = state.rootNode == 0 ? 0 : static_cast<std::size_t>(state.nodesUsed);
    const std::size_t count = records.size() / length + rows.overflowCount();
    const auto most = static_cast<std::size_t>(kMaxNodeNumber);
    if (kept + count > most) {
      return refuse(entries(count) + (count == 1 ? " does" : " do") +
                    " not fit: a dictionary holds at most " + withThousands(most) +
                    " records, deleted ones included, and " + withThousands(kept) +
                    " are in use: " + withThousands(kept + count - most) + " too many");
    }
    const std::string present = withThousands(skipped) + " already present";
    if (options.dryRun) {
      out << "Would add " << entries(count)
          << (options.skipExisting ? "; would skip " + present : "")
          << ". Nothing was written (dry run).\n";
      return 0;
    }
    progress.show("vocabolo-import: storing " + entries(count) + "...");
    const bool stored = importRecords(dictionary.index(), records, length);
    progress.clear();
    if (!stored) return refuse(handler.failure.value_or("the import was not made"));
    if (dictionary.index().hasUnfinishedWrites()) {
      err << "vocabolo-import: " << handler.failure.value_or("a write failed") << "; the "
          << entries(count) << " are kept in " << kJournalFileName
          << " and stored when the dictionary is next opened.\n";
      return 1;
    }
    out << "Added " << entries(count) << (options.skipExisting ? "; skipped " + present : "")
        << ".\n";
    return 0;
  } catch (const std::exception& failure) {
    return refuse(failure.what());
  }
}

}  // namespace

int runImport(const ImportOptions& options, const ByteSource& input, FileSystem& files,
              std::ostream& out, std::ostream& err) {
  const std::string fileName = options.inputName == "-" ? "standard input" : options.inputName;
  const FieldTable table;
  ProgressLine progress(err, options.progress);
  // Rows that repeat one before them need not be kept: they would be left out.
  EntryRows rows(table, fileName, {static_cast<std::size_t>(kMaxNodeNumber), options.skipExisting});
  try {
    ListSource source{
        input, options.inputName, options.format, [&](std::size_t bytes) {
          progress.show("vocabolo-import: reading, " + withThousands(bytes >> 20) + " MB...");
        }};
    readWordList(source, rows);
  } catch (const std::exception& failure) {
    progress.clear();
    err << "vocabolo-import: " << failure.what() << "; nothing was added.\n";
    return 1;
  }
  progress.clear();
  if (rows.faultCount() > 0) return reportFaults(rows, fileName, err);
  return addRecords(options, rows, files, progress, out, err);
}

}  // namespace vocabolo

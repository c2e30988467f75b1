#include "tools/word_import.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unordered_set>
#include <utility>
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

constexpr std::size_t kChunkBytes = 1 << 20;
// Far more than any list a dictionary can take: 32,767 rows of nine full
// cells, all in characters of three bytes, are less than 50 MB.
constexpr std::size_t kMaxListBytes = std::size_t{256} << 20;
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

// The whole list: it is read in pieces side by side, and no row is stored
// before every one has been checked.
std::string readAll(const ByteSource& input, ProgressLine& progress) {
  std::string text;
  std::string chunk(kChunkBytes, '\0');
  for (;;) {
    const std::size_t got = input(chunk.data(), chunk.size());
    if (got == 0) return text;
    if (text.size() + got > kMaxListBytes) {
      throw std::runtime_error("the list is longer than " + withThousands(kMaxListBytes >> 20) +
                               " MB, more than a dictionary can hold");
    }
    text.append(chunk, 0, got);
    progress.show("vocabolo-import: reading, " + withThousands(text.size() >> 20) + " MB...");
  }
}

// Leaves out the records whose English and Italian words are both those of
// an entry of the dictionary or of a record before them; returns how many.
std::size_t dropExisting(std::vector<std::string>& records,
                         const std::vector<DictionaryEntry>& dictionary) {
  std::unordered_set<std::string> seen;
  for (const DictionaryEntry& entry : dictionary) seen.insert(entry.record.substr(0, kPairBytes));
  const std::size_t before = records.size();
  std::erase_if(records, [&](const std::string& record) {
    return !seen.insert(record.substr(0, kPairBytes)).second;
  });
  return before - records.size();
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
int addRecords(const ImportOptions& options, std::vector<std::string> records,
               FileSystem& realFiles, ProgressLine& progress, std::ostream& out,
               std::ostream& err) {
  const auto refuse = [&](const std::string& why) {
    err << "vocabolo-import: " << why << (why.ends_with("\n") ? "" : "; ")
        << "nothing was added.\n";
    return 1;
  };
  // A dry run only reads, beside a vocabolo too; an import is the one writer.
  DirectoryLock lock(
      ".", options.dryRun ? DirectoryLock::Mode::Shared : DirectoryLock::Mode::Exclusive,
      [&](const std::string& what) { err << "vocabolo-import: " << what << "...\n"; });
  if (lock.refused() && !options.dryRun) {
    err << "vocabolo-import: " << lock.refusal() << "\n";  // as vocabolo says it
    return kDictionaryInUse;
  }
  if (lock.refused()) return refuse(lock.refusal());
  ImportHandler handler;
  try {
    // A dry run writes nothing, not even to finish a stopped operation.
    if (const auto why = dictionaryRefusal(".")) return refuse(*why);
    ReadOnlyFileSystem readOnly(realFiles);
    OpenDictionary dictionary(
        options.dryRun ? static_cast<FileSystem&>(readOnly) : realFiles,
        options.dryRun ? OpenDictionary::Use::Read : OpenDictionary::Use::Change, &handler, &lock);
    std::size_t skipped = 0;
    if (options.skipExisting) skipped = dropExisting(records, dictionary.entriesInKeyOrder());
    if (handler.failure) return refuse(*handler.failure);

    // As for Add: an emptied tree numbers from 1 again.
    const IndexState& state = dictionary.state();
    const std::size_t kept = state.rootNode == 0 ? 0 : static_cast<std::size_t>(state.nodesUsed);
    const std::size_t count = records.size();
    if (kept + count > static_cast<std::size_t>(kMaxNodeNumber)) {
      return refuse(entries(count) + (count == 1 ? " does" : " do") +
                    " not fit: a dictionary holds at most " + withThousands(kMaxNodeNumber) +
                    " records, deleted ones included, and " + withThousands(kept) + " are in use");
    }
    const std::string present = withThousands(skipped) + " already present";
    if (options.dryRun) {
      out << "Would add " << entries(count)
          << (options.skipExisting ? "; would skip " + present : "")
          << ". Nothing was written (dry run).\n";
      return 0;
    }
    progress.show("vocabolo-import: storing " + entries(count) + "...");
    // The store takes the records back to back, and writes them from there.
    std::string together;
    together.reserve(count * static_cast<std::size_t>(FieldTable().recordLength()));
    for (std::string& record : records) together += std::exchange(record, std::string());
    const bool stored = dictionary.index().importEntries(std::move(together));
    progress.clear();
    if (!stored) {
      // What could not be put back at once is put back by the next opening.
      const std::string why = handler.failure.value_or("the import was not made");
      return refuse(dictionary.index().hasUnfinishedWrites()
                        ? why + "; what was written stays in " + kJournalFileName +
                              " until the dictionary is next opened"
                        : why);
    }
    out << "Added " << entries(count) << (options.skipExisting ? "; skipped " + present : "")
        << ".\n";
    return 0;
  } catch (const std::exception& failure) {
    return refuse(failure.what());
  }
}

}  // namespace

ListFormat formatOfName(const std::string& name) {
  std::string suffix = name.size() >= 4 ? name.substr(name.size() - 4) : "";
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return suffix == ".csv" ? ListFormat::Csv : ListFormat::Tsv;
}

int runImport(const ImportOptions& options, const ByteSource& input, FileSystem& files,
              std::ostream& out, std::ostream& err) {
  const std::string fileName = options.inputName == "-" ? "standard input" : options.inputName;
  const FieldTable table;
  ProgressLine progress(err, options.progress);
  EntryRows rows(table, fileName);
  try {
    readWordList(readAll(input, progress), options.format.value_or(formatOfName(options.inputName)),
                 rows);
  } catch (const std::exception& failure) {
    progress.clear();
    err << "vocabolo-import: " << failure.what() << "; nothing was added.\n";
    return 1;
  }
  progress.clear();
  if (rows.faultCount() > 0) return reportFaults(rows, fileName, err);
  return addRecords(options, std::move(rows.records()), files, progress, out, err);
}

}  // namespace vocabolo

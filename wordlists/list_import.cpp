#include "wordlists/list_import.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/exit_status.h"
#include "platform/trap.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/finished_view.h"
#include "store/journal_format.h"
#include "store/key_index.h"
#include "wordlists/dictionary_entries.h"
#include "wordlists/entry_rows.h"
#include "wordlists/list_reading.h"
#include "wordlists/progress_line.h"
#include "wordlists/utf16_list.h"

namespace vocabolo {

namespace {

// An entry is told from another by its English and Italian words, the
// first two fields, stored side by side.
constexpr std::size_t kPairBytes = 2 * kKeyLength;

// The exit status of an import that added nothing, whatever the reason.
constexpr int kNothingAdded = 1;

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

// The English and Italian words of every entry of the dictionary, side by
// side in `pairs`, which the set's views point into.
std::unordered_set<std::string_view> pairsOf(OpenDictionary& dictionary, std::string& pairs) {
  std::vector<std::int16_t> nodes = dictionary.nodesInKeyOrder();
  std::sort(nodes.begin(), nodes.end());
  pairs.reserve(nodes.size() * kPairBytes);
  dictionary.readEntries(
      nodes, [&](std::int16_t, std::string_view record) { pairs += record.substr(0, kPairBytes); });
  std::unordered_set<std::string_view> present;
  for (std::size_t at = 0; at < pairs.size(); at += kPairBytes) {
    present.insert(std::string_view(pairs).substr(at, kPairBytes));
  }
  return present;
}

// Leaves out the records whose English and Italian words are both those of
// an entry of the dictionary, closing up the others in place; returns how
// many. (Records that repeat one before them were left out as they were read.)
std::size_t dropExisting(std::string& records, std::size_t length,
                         const std::unordered_set<std::string_view>& present) {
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

// How many records have the English and Italian words of an entry of the
// dictionary.
std::size_t countExisting(const std::string& records, std::size_t length,
                          const std::unordered_set<std::string_view>& present) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < records.size(); at += length) {
    if (present.contains(std::string_view(records).substr(at, kPairBytes))) ++count;
  }
  return count;
}

// What the summary says of the rows besides their number: those that were
// left out or that match entries already there.
std::string existingNote(const ImportOptions& options, std::size_t skipped, std::size_t matching,
                         bool dryRun) {
  if (options.skipExisting) {
    return std::string(dryRun ? "; would skip " : "; skipped ") + withThousands(skipped) +
           " already present";
  }
  if (matching == 0) return "";
  return "; " + withThousands(matching) +
         (matching == 1 ? " has the English and Italian words of an entry"
                        : " have the English and Italian words of entries") +
         " already there (--skip-existing leaves such rows out)";
}

// The line that says how many capitals of the list are written as their
// stand-ins.
std::string standInLine(std::size_t standIns, bool dryRun) {
  if (standIns == 0) return "";
  return "The list's capitals À È Ì Ò Ù (" + withThousands(standIns) + ") " +
         (dryRun ? "would be" : "are") +
         " written as A' E' I' O' U': code page 437 has none of them.\n";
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

// The import's wait for the readers of the dictionary (vocabolo-export,
// vocabolo-check) beside it: said on standard error after a moment, and
// given up after ten seconds, before anything is written.
class ReaderWait : public ChangeWaiter {
 public:
  explicit ReaderWait(std::ostream& err) : err_(err) {}
  std::optional<std::chrono::milliseconds> keepWaiting(
      std::chrono::milliseconds waited, bool mayGiveUp,
      const std::function<std::string()>& reader) override {
    constexpr std::chrono::milliseconds kNoteAfter{200};
    constexpr std::chrono::milliseconds kLongest = DirectoryLock::kChangeWait;
    if (waited < kNoteAfter) return kNoteAfter - waited;
    if (who_.empty()) {
      who_ = reader();
      err_ << "vocabolo-import: waiting for " << who_ << " to finish reading...\n";
    }
    if (waited < kLongest) return kLongest - waited;
    // Putting back a change a stop left is not given up.
    if (!mayGiveUp) return kLongest;
    return std::nullopt;
  }
  void waitEnded() override { last_ = std::exchange(who_, ""); }
  // The reader of the last wait that was told.
  const std::string& reader() const { return last_; }

 private:
  std::ostream& err_;
  std::string who_, last_;
};

// Adds the checked records to the dictionary in the current directory,
// under the lock; returns the exit status.
int addRecords(const ImportOptions& options, EntryRows& rows, FileSystem& realFiles,
               ProgressLine& progress, std::ostream& out, std::ostream& err) {
  const auto refuse = [&](const std::string& why) {
    err << "vocabolo-import: " << why << (why.ends_with("\n") ? "" : "; ")
        << "nothing was added.\n";
    return 1;
  };
  // A dry run only reads, beside a vocabolo too; an import is the one writer.
  DirectoryLock lock(
      ".", kEntryFileName,
      options.dryRun ? DirectoryLock::Mode::Shared : DirectoryLock::Mode::Exclusive,
      [&](const std::string& what) { err << "vocabolo-import: " << what << "...\n"; });
  if (lock.refused() && !options.dryRun) {
    err << "vocabolo-import: " << lock.refusal() << "\n";  // as vocabolo says it
    return exit_status::kInUse;
  }
  if (lock.refused()) return refuse(lock.refusal());
  ReaderWait readerWait(err);
  lock.setWaiter(&readerWait);
  ImportHandler handler;
  try {
    // A dry run writes nothing: it reads a stopped change as the next
    // opening leaves it.
    if (const auto why = dictionaryRefusal(".")) return refuse(*why);
    FinishedView readOnly(realFiles);
    OpenDictionary dictionary(
        options.dryRun ? static_cast<FileSystem&>(readOnly) : realFiles,
        options.dryRun ? OpenDictionary::Use::Read : OpenDictionary::Use::Change, &handler, &lock);
    std::string& records = rows.records();
    const std::size_t length = rows.recordLength();
    std::size_t skipped = rows.repeatedCount();
    std::size_t matching = 0;
    if (dictionary.state().rootNode != 0) {
      std::string pairs;
      const std::unordered_set<std::string_view> present = pairsOf(dictionary, pairs);
      if (options.skipExisting) {
        skipped += dropExisting(records, length, present);
      } else {
        matching = countExisting(records, length, present);
      }
    }
    if (handler.failure) return refuse(*handler.failure);
    // A dry run has read all it reads: the writer beside it may go on.
    if (options.dryRun) lock.release();

    // As for Add: an emptied tree numbers from 1 again.
    const IndexState& state = dictionary.state();
    const std::size_t kept = state.rootNode == 0 ? 0 : static_cast<std::size_t>(state.nodesUsed);
    const std::size_t count = records.size() / length + rows.overflowCount();
    const auto most = static_cast<std::size_t>(kMaxEntries);
    if (kept + count > most) {
      return refuse(entries(count) + (count == 1 ? " does" : " do") +
                    " not fit: a dictionary holds at most " + withThousands(most) +
                    " records, deleted ones included, and " + withThousands(kept) +
                    " are in use: " + withThousands(kept + count - most) + " too many");
    }
    if (options.dryRun) {
      // How the notes of Anki's file become entries, and what of the file
      // vocabolo does not do.
      if (const AnkiColumns* anki = rows.ankiColumns()) {
        out << "Columns: " << anki->mapping(rows.firstRowCells()) << ".\n";
        for (const std::string& line : anki->unheeded()) out << line << "\n";
      }
      out << "Would add " << entries(count) << existingNote(options, skipped, matching, true)
          << ". Nothing was written (dry run).\n"
          << standInLine(rows.standInCount(), true);
      return 0;
    }
    progress.show("vocabolo-import: storing " + entries(count) + "...");
    // The records back to back, written from where the list reading built them.
    const bool stored = dictionary.index().importEntries(std::move(records));
    progress.clear();
    if (!stored && dictionary.index().changeGivenUp()) {
      err << "vocabolo-import: the dictionary in " << std::filesystem::current_path().string()
          << " was being read by " << readerWait.reader()
          << " for longer than ten seconds; nothing was added.\n";
      return exit_status::kInUse;
    }
    if (!stored) {
      // What could not be put back at once is put back by the next opening.
      const std::string why = handler.failure.value_or("the import was not made");
      return refuse(dictionary.index().hasUnfinishedWrites()
                        ? why + "; what was written stays in " + kJournalFileName +
                              " until the dictionary is next opened"
                        : why);
    }
    out << "Added " << entries(count) << existingNote(options, skipped, matching, false) << ".\n"
        << standInLine(rows.standInCount(), false);
    return count == 0 ? kNothingAdded : 0;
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
  EntryRows rows(table, fileName, {static_cast<std::size_t>(kMaxEntries), options.skipExisting});
  try {
    // UTF-16 (a spreadsheet's "Unicode text") is read as the UTF-8 it stands for.
    auto decoded = std::make_shared<Utf16List>(input);
    ListSource source{
        [decoded](char* into, std::size_t size) { return decoded->read(into, size); },
        options.inputName, options.format,
        [&](std::size_t bytes) {
          progress.show("vocabolo-import: reading, " + withThousands(bytes >> 20) + " MB...");
        },
        options.fromPipe};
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

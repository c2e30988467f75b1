/*
 * Checks a dictionary and opens it for the word-list programs, which take the node numbers from
 * the index and then the entry records by those numbers. A dictionary left unopened gives no nodes
 * and no records, so callers need no case of their own for it.
 */
#include "wordlists/dictionary_entries.h"

#include <algorithm>

#include "check/dictionary_check.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/record_run.h"

namespace vocabolo {

std::optional<std::string> dictionaryRefusal(const std::filesystem::path& directory) {
  const CheckResult result = checkDictionary(readDictionaryFiles(directory));
  if (!result.usable()) return "the dictionary is damaged:\n" + describe(result);
  return std::nullopt;
}

OpenDictionary::OpenDictionary(FileSystem& files, Use use, ErrorHandler* handler,
                               ChangeLock* changeLock)
    : index_(files, trap_, state_, kFilingNodeCacheSize) {
  // Installed before openIndex, so that a failure while opening already reaches the handler.
  if (handler != nullptr) trap_.install(*handler);
  index_.setChangeLock(changeLock);
  if (use == Use::Read) {
    for (const char* name : {kEntryFileName, kIndexFileName, kControlFileName}) {
      // Leaves before anything that could create a file; entryFile_ stays null, which readEntries
      // tests.
      if (!files.exists(name)) return;
    }
  }
  index_.openIndex();
  entryFile_ =
      std::make_unique<RecordFile>(files.openOrCreate(kEntryFileName), FieldTable().recordLength());
  index_.attachEntryFile(entryFile_.get());
}

std::vector<std::int16_t> OpenDictionary::nodesInKeyOrder() {
  if (!index_.isOpen()) return {};
  return index_.nodesInKeyOrder();
}

void OpenDictionary::readEntries(std::span<const std::int16_t> nodes, const RecordSink& take) {
  if (nodes.empty() || entryFile_ == nullptr) return;
  const std::string none(static_cast<std::size_t>(entryFile_->recordLength()), '\0');
  RecordRun entries;
  if (std::is_sorted(nodes.begin(), nodes.end())) {
    // In record order: a part at a time.
    for (const std::int16_t node : nodes) {
      // Reads on only when the part in memory lacks the node; the last node, the highest in sorted
      // order, bounds the reading. Nodes below 1 are never read and get the zero bytes.
      if (!entries.holds(node) && node >= 1) entries.readPart(*entryFile_, node, nodes.back());
      take(node, entries.holds(node) ? entries.record(node) : none);
    }
    return;
  }
  // In any other order the file is read once, whole as far as the nodes reach:
  // its format bounds it at 32,767 records.
  entries.read(*entryFile_, 1, *std::max_element(nodes.begin(), nodes.end()));
  // Follows the caller's order, not the file's: nodes 7, 2, 5 are read as records 1 to 7 and
  // handed over as 7, 2, 5.
  for (const std::int16_t node : nodes)
    take(node, entries.holds(node) ? entries.record(node) : none);
}

}  // namespace vocabolo

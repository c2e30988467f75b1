/*
 * Refuses a dictionary the checker does not find whole, and opens one through the index code to
 * list its entries. The index gives the key order, while the records come from the entry file
 * under the same numbers.
 */
#include "tools/dictionary_entries.h"

#include <algorithm>
#include <numeric>

#include "store/data_files.h"
#include "store/field_table.h"
#include "tools/dictionary_check.h"

namespace vocabolo {

std::optional<std::string> dictionaryRefusal(const std::filesystem::path& directory) {
  const CheckResult result = checkDictionary(readDictionaryFiles(directory));
  if (!result.whole()) return "the dictionary is damaged:\n" + describe(result);
  return std::nullopt;
}

OpenDictionary::OpenDictionary(FileSystem& files, Use use, ErrorHandler* handler,
                               ChangeLock* changeLock)
    : index_(files, trap_, state_, kFilingNodeCacheSize) {
  // Installed before openIndex(), so that failures while opening reach the handler too.
  if (handler != nullptr) trap_.install(*handler);
  index_.setChangeLock(changeLock);
  if (use == Use::Read) {
    for (const char* name : {kEntryFileName, kIndexFileName, kControlFileName}) {
      // The index stays closed, and entriesInKeyOrder() then returns an empty list.
      if (!files.exists(name)) return;
    }
  }
  index_.openIndex();
  entryFile_ =
      std::make_unique<RecordFile>(files.openOrCreate(kEntryFileName), FieldTable().recordLength());
  index_.attachEntryFile(entryFile_.get());
}

std::vector<DictionaryEntry> OpenDictionary::entriesInKeyOrder() {
  if (!index_.isOpen()) return {};
  const std::vector<std::int16_t> nodes = index_.nodesInKeyOrder();
  std::vector<std::size_t> byRecord(nodes.size());
  std::iota(byRecord.begin(), byRecord.end(), std::size_t{0});
  // Sorts positions, not nodes: for nodes 5, 2, 9 in key order, byRecord becomes 1, 0, 2. Records
  // 2, 5, 9 are read in turn, each into its key-order place.
  std::sort(byRecord.begin(), byRecord.end(),
            [&](std::size_t a, std::size_t b) { return nodes[a] < nodes[b]; });
  std::vector<DictionaryEntry> entries(nodes.size());
  for (const std::size_t i : byRecord) {
    entries[i].node = nodes[i];
    entryFile_->read(nodes[i], entries[i].record);
  }
  return entries;
}

}  // namespace vocabolo

/*
 * Checks that a dictionary's files can be worked on, then opens its index and hands out raw entry
 * records. The constructor opens the index and attaches the entry file to it. nodesInKeyOrder
 * walks that index, and readEntries takes node numbers and reads their records straight from the
 * entry file, through a second handle opened at the first read.
 */
#include "wordlists/dictionary_entries.h"

#include <algorithm>

#include "check/dictionary_check.h"
#include "store/data_files.h"
#include "store/field_table.h"

namespace vocabolo {

std::optional<std::string> dictionaryRefusal(const std::filesystem::path& directory) {
  const CheckResult result = checkDictionary(readDictionaryFiles(directory));
  if (!result.usable()) return "the dictionary is damaged:\n" + describe(result);
  return std::nullopt;
}

OpenDictionary::OpenDictionary(FileSystem& files, Use use, ErrorHandler* handler,
                               ChangeLock* changeLock)
    : files_(files), index_(files, trap_, state_, kFilingNodeCacheSize) {
  if (handler != nullptr) trap_.install(*handler);
  index_.setChangeLock(changeLock);
  if (use == Use::Read) {
    // One missing file is enough to leave the index closed, and nodesInKeyOrder then returns an
    // empty list.
    for (const char* name : {kEntryFileName, kIndexFileName, kControlFileName}) {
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
  if (nodes.empty()) return;
  if (!entryBytes_) entryBytes_ = files_.openForReading(kEntryFileName);
  constexpr std::size_t kMostInARun = 128;  // some 60 KB
  const auto length = static_cast<std::size_t>(FieldTable().recordLength());
  std::string run(kMostInARun * length, '\0');
  for (std::size_t first = 0; first < nodes.size();) {
    std::size_t end = first + 1;
    // Nodes 5, 6, 7, 12 make two runs: 5 to 7 in one read of three records, starting four records
    // into the file, then 12 alone.
    while (end < nodes.size() && end - first < kMostInARun && nodes[end] == nodes[end - 1] + 1) {
      ++end;
    }
    const std::size_t bytes = (end - first) * length;
    const std::size_t got = entryBytes_->readAt(
        static_cast<std::uint64_t>(nodes[first] - 1) * length, run.data(), bytes);
    // Past the end of the file a record is zero bytes, as the store reads it.
    std::fill(run.begin() + static_cast<std::ptrdiff_t>(got),
              run.begin() + static_cast<std::ptrdiff_t>(bytes), '\0');
    for (std::size_t i = first; i < end; ++i) {
      // The view points into `run`, which the next run overwrites, so `take` must copy what it
      // keeps.
      take(nodes[i], std::string_view(run).substr((i - first) * length, length));
    }
    first = end;
  }
}

}  // namespace vocabolo

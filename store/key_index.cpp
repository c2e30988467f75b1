// Opening and closing the index, the control record, the changes of a
// single record, and node reads. The tree operations are in
// key_index_tree.cpp, the key change in key_index_change.cpp, the import in
// key_index_import.cpp.
#include "store/key_index.h"

#include <algorithm>

#include "platform/run_time_error.h"
#include "store/data_files.h"
#include "store/opening_check.h"
#include "store/store_locations.h"
#include "store/zero_bytes.h"

namespace vocabolo {

namespace {

// A control record that cannot describe the index file it came with.
void checkControlValues(const ControlValues& values, std::int64_t nodesInFile) {
  // An empty tree (root 0) has no active entries: counted ones would be lost
  // to the next insertion, which numbers the nodes from 1 again.
  const bool fits = values.rootNode >= 0 && values.nodesUsed >= 0 && values.activeCount >= 0 &&
                    values.rootNode <= values.nodesUsed && values.nodesUsed <= nodesInFile &&
                    values.activeCount <= values.nodesUsed &&
                    (values.rootNode != 0 || values.activeCount == 0);
  if (!fits) {
    throw RunTimeError(err::kInternal, "control record (" + std::to_string(values.rootNode) + ", " +
                                           std::to_string(values.nodesUsed) + ", " +
                                           std::to_string(values.activeCount) +
                                           ") does not fit an index of " +
                                           std::to_string(nodesInFile) + " nodes");
  }
}

}  // namespace

KeyIndex::KeyIndex(FileSystem& files, Trap& trap, IndexState& state, int nodeCacheSize)
    : trap_(trap),
      state_(state),
      nodeCacheSize_(nodeCacheSize),
      files_(files),
      journal_(trap, files_) {}

KeyIndex::~KeyIndex() = default;

void KeyIndex::openIndex(ControlFileUse use) {
  trap_.attempt(loc::kOpenIndex, [&] {
    closeIndexFiles();
    state_.rootNode = 0;
    state_.nodesUsed = 0;
    state_.activeCount = 0;
    state_.currentNode = 0;
    state_.foundRight = 0;
    state_.nextNode = 1;
    // What is refused is refused before a missing file is created.
    const OpeningCheck check = checkBeforeOpening(files_.fileSystem(), files_.entryFile());
    files_.open(use, nodeCacheSize_);
    journal_.finishInterruptedChange(check);
    files_.fillCache();
    loadControlRecord();
    state_.nextNode = state_.nodesUsed + 1;
  });
}

void KeyIndex::reloadControlRecord() {
  trap_.attempt(loc::kOpenIndex, [&] { loadControlRecord(); });
}

void KeyIndex::loadControlRecord(const JournaledChange* change) {
  // An empty index file means an empty tree, whatever the control file says.
  if (files_.index().length() == 0) {
    state_.rootNode = 0;
    state_.nodesUsed = 0;
    state_.activeCount = 0;
    return;
  }
  // Within a change, the tree is as the change leaves it: its control
  // record, and its new nodes counted as in the file.
  const std::optional<std::string_view> changed =
      change != nullptr ? change->find(JournalFile::Control, 1) : std::nullopt;
  const std::string record = files_.readControlRecord(changed);
  std::int64_t nodes = nodesInFile();
  if (change != nullptr) {
    nodes = std::max<std::int64_t>(nodes, change->lastWritten(JournalFile::Index));
  }
  const ControlValues values = decodeControlRecord(record);
  checkControlValues(values, nodes);
  if (!changed) files_.setControlImage(record);
  state_.rootNode = values.rootNode;
  state_.nodesUsed = values.nodesUsed;
  state_.activeCount = values.activeCount;
}

void KeyIndex::saveControlRecord() {
  // A change whose step was skipped is put back first; should that fail,
  // the counts in memory are those it will leave.
  if (!journal_.settled()) return;
  const std::string record =
      files_.controlImage({state_.rootNode, state_.nodesUsed, state_.activeCount});
  bool same = false;
  trap_.attempt(loc::kSaveControlRecord, [&] {
    std::string now;
    files_.read(JournalFile::Control, 1, now);
    same = now == record;
  });
  if (same) return;
  JournaledChange change(journal_);
  change.write(JournalFile::Control, 1, record, loc::kSaveControlRecord);
  change.commit();
}

bool KeyIndex::replaceEntry(std::int32_t n, std::string_view record, int location) {
  if (files_.entryFile() == nullptr) {
    throw RunTimeError(err::kBadFileNumber, "no entry file to write the entry in");
  }
  if (!journal_.settled()) return false;
  JournaledChange change(journal_);
  change.write(JournalFile::Entry, n, std::string(record), location);
  return change.commit();
}

void KeyIndex::close() {
  closeIndexFiles();
  files_.attachEntryFile(nullptr);
}

void KeyIndex::closeIndexFiles() {
  // A change left half made stays in its journal, which the next opening
  // puts back.
  journal_.forgetUnfinishedChange();
  files_.close();
}

void KeyIndex::writeNode(JournaledChange& change, std::int32_t n, const IndexNode& node,
                         int location) {
  change.write(JournalFile::Index, n, encodeIndexNode(node), location);
}

void KeyIndex::writeCounts(JournaledChange& change, const ControlValues& counts) {
  change.write(JournalFile::Control, 1, files_.controlImage(counts), loc::kSaveControlRecord);
}

void KeyIndex::requireFreeEntryRecord(std::int32_t n) {
  std::string record;
  files_.read(JournalFile::Entry, n, record);
  if (allZero(record)) return;
  // Every write of an entry is whole, so a record that the file ends inside
  // is no entry: what a copy cut short or a stray end-of-file mark left.
  const std::uint64_t length = files_.length(JournalFile::Entry);
  const auto recordLength = static_cast<std::uint64_t>(journalRecordLength(JournalFile::Entry));
  if (static_cast<std::uint64_t>(n) * recordLength > length) return;
  throw RunTimeError(err::kInternal, "entry record " + std::to_string(n) + " of " + kEntryFileName +
                                         " holds an entry that the index does not count; "
                                         "nothing is written");
}

void KeyIndex::requireFreeEntryRecords(std::int32_t first, std::int32_t last) {
  RecordFile* entries = files_.entryFile();
  if (entries == nullptr) {
    for (std::int32_t n = first; n <= last; ++n) requireFreeEntryRecord(n);
    return;
  }
  const std::uint64_t length = entries->length();
  const auto recordLength = static_cast<std::uint64_t>(entries->recordLength());
  for (std::int32_t n = first; n <= last; ++n) {
    if (static_cast<std::uint64_t>(n - 1) * recordLength >= length) return;
    requireFreeEntryRecord(n);
  }
}

std::int64_t KeyIndex::nodesInFile() {
  return files_.index().recordCountRounded();
}

void KeyIndex::readNode(std::int32_t n, bool fromCache, IndexNode& node) {
  if (fromCache && files_.cache().covers(n)) {
    ++cacheNodeReads_;
    decodeIndexNode(files_.cache().image(n), node);
    return;
  }
  ++fileNodeReads_;
  files_.index().read(n, image_);
  decodeIndexNode(image_, node);
}

void KeyIndex::checkLink(std::int32_t link) const {
  if (link < 0 || link > state_.nodesUsed) {
    throw RunTimeError(err::kInternal, "index link " + std::to_string(link) + " outside 0.." +
                                           std::to_string(state_.nodesUsed));
  }
}

}  // namespace vocabolo

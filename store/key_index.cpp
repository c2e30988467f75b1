// Opening and closing the index, the control record and node reads and
// writes. The tree operations are in key_index_tree.cpp.
#include "store/key_index.h"

#include <algorithm>

#include "platform/run_time_error.h"
#include "store/data_files.h"
#include "store/opening_check.h"
#include "store/store_locations.h"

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
    : files_(files), trap_(trap), state_(state), nodeCacheSize_(nodeCacheSize) {}

KeyIndex::~KeyIndex() = default;

void KeyIndex::openIndex(ControlFileUse use) {
  trap_.step(loc::kOpenIndex, [&] {
    closeIndexFiles();
    state_.rootNode = 0;
    state_.nodesUsed = 0;
    state_.activeCount = 0;
    state_.currentNode = 0;
    state_.foundRight = 0;
    state_.nextNode = 1;
    controlBuffer_.assign(kControlRecordLength, '\0');
    // What is refused is refused before a missing file is created.
    const OpeningCheck check = checkBeforeOpening(files_, entryFile_);
    if (use == ControlFileUse::KeepOpen) {
      control_ = openControlFile();
    }
    index_ = std::make_unique<RecordFile>(files_.openOrCreate(kIndexFileName), kNodeLength);
    cache_.resize(nodeCacheSize_);
    finishInterruptedOperation(check);

    const std::int64_t cached = std::min<std::int64_t>(nodeCacheSize_, nodesInFile());
    for (std::int32_t n = 1; n <= cached; ++n) {
      index_->read(n, image_);
      cache_.store(n, image_);
    }

    loadControlRecord();
    state_.nextNode = state_.nodesUsed + 1;
  });
}

void KeyIndex::reloadControlRecord() {
  trap_.step(loc::kOpenIndex, [&] { loadControlRecord(); });
}

void KeyIndex::loadControlRecord() {
  // An empty index file means an empty tree, whatever the control file says.
  if (indexFile().length() == 0) {
    state_.rootNode = 0;
    state_.nodesUsed = 0;
    state_.activeCount = 0;
    return;
  }
  std::unique_ptr<RecordFile> transient;
  RecordFile* file = control_.get();
  if (file == nullptr) {
    transient = openControlFile();
    file = transient.get();
  }
  if (file->length() < kControlRecordLength) {
    throw RunTimeError(err::kInternal, "the control record is missing or short");
  }
  std::string record;
  if (const JournalWrite* planned = plannedWrite(JournalFile::Control, 1)) {
    record = planned->bytes;
  } else {
    file->read(1, record);
  }
  const ControlValues values = decodeControlRecord(record);
  // While a key change plans its writes, its new node counts as in the file.
  std::int64_t nodes = nodesInFile();
  if (planned_ != nullptr) {
    for (const JournalWrite& write : *planned_) {
      if (write.file == JournalFile::Index) nodes = std::max<std::int64_t>(nodes, write.record);
    }
  }
  checkControlValues(values, nodes);
  controlBuffer_ = record;
  state_.rootNode = values.rootNode;
  state_.nodesUsed = values.nodesUsed;
  state_.activeCount = values.activeCount;
}

void KeyIndex::saveControlRecord() {
  // A change whose step was skipped is put back first; should that fail,
  // the counts in memory are those it will leave.
  if (!settled()) return;
  const std::string record = controlImage({state_.rootNode, state_.nodesUsed, state_.activeCount});
  bool same = false;
  trap_.step(loc::kSaveControlRecord, [&] {
    std::string now;
    currentRecord(JournalFile::Control, 1, now);
    same = now == record;
  });
  if (same) return;
  commit({{JournalFile::Control, 1, record, loc::kSaveControlRecord}});
}

bool KeyIndex::replaceEntry(std::int32_t n, std::string_view record, int location) {
  if (entryFile_ == nullptr) {
    throw RunTimeError(err::kBadFileNumber, "no entry file to write the entry in");
  }
  if (!settled()) return false;
  return commit({{JournalFile::Entry, n, std::string(record), location}}) == Commit::Done;
}

void KeyIndex::close() {
  closeIndexFiles();
  entryFile_ = nullptr;
}

void KeyIndex::closeIndexFiles() {
  // A change left half made stays in its journal, which the next opening
  // puts back.
  journalLeft_ = false;
  index_.reset();
  control_.reset();
}

std::string KeyIndex::controlImage(const ControlValues& values) const {
  std::string record = controlBuffer_;
  encodeControlRecord(values, record);
  return record;
}

void KeyIndex::currentRecord(JournalFile file, std::int32_t n, std::string& record) {
  switch (file) {
    case JournalFile::Entry:
      if (entryFile_ != nullptr) {
        entryFile_->read(n, record);
      } else {
        record = recordOnDisk(files_, kEntryFileName, journalRecordLength(file), n);
      }
      break;
    case JournalFile::Index:
      indexFile().read(n, record);
      break;
    case JournalFile::Control:
      if (control_ != nullptr) {
        control_->read(n, record);
      } else {
        openControlFile()->read(n, record);
      }
      break;
  }
}

void KeyIndex::requireFreeEntryRecord(std::int32_t n) {
  std::string record;
  currentRecord(JournalFile::Entry, n, record);
  if (record.find_first_not_of('\0') == std::string::npos) return;
  // Every write of an entry is whole, so a record that the file ends inside
  // is no entry: what a copy cut short or a stray end-of-file mark left.
  const std::uint64_t length =
      entryFile_ != nullptr ? entryFile_->length() : files_.status(kEntryFileName).length;
  const auto recordLength = static_cast<std::uint64_t>(journalRecordLength(JournalFile::Entry));
  if (static_cast<std::uint64_t>(n) * recordLength > length) return;
  throw RunTimeError(err::kInternal, "entry record " + std::to_string(n) + " of " + kEntryFileName +
                                         " holds an entry that the index does not count; "
                                         "nothing is written");
}

void KeyIndex::requireFreeEntryRecords(std::int32_t first, std::int32_t last) {
  if (entryFile_ == nullptr) {
    for (std::int32_t n = first; n <= last; ++n) requireFreeEntryRecord(n);
    return;
  }
  const std::uint64_t length = entryFile_->length();
  const auto recordLength = static_cast<std::uint64_t>(entryFile_->recordLength());
  for (std::int32_t n = first; n <= last; ++n) {
    if (static_cast<std::uint64_t>(n - 1) * recordLength >= length) return;
    requireFreeEntryRecord(n);
  }
}

std::unique_ptr<RecordFile> KeyIndex::openControlFile() {
  // Read from the disk every time: deleteKey goes by what the file says.
  return std::make_unique<RecordFile>(files_.openOrCreate(kControlFileName), kControlRecordLength,
                                      RecordFile::ReadAhead::Off);
}

std::int64_t KeyIndex::nodesInFile() {
  return indexFile().recordCountRounded();
}

RecordFile& KeyIndex::indexFile() {
  if (index_ == nullptr) throw RunTimeError(err::kBadFileNumber, "the index is not open");
  return *index_;
}

void KeyIndex::readNode(std::int32_t n, bool fromCache, IndexNode& node) {
  if (const JournalWrite* planned = plannedWrite(JournalFile::Index, n)) {
    decodeIndexNode(planned->bytes, node);
    return;
  }
  if (fromCache && cache_.covers(n)) {
    ++cacheNodeReads_;
    decodeIndexNode(cache_.image(n), node);
    return;
  }
  ++fileNodeReads_;
  indexFile().read(n, image_);
  decodeIndexNode(image_, node);
}

void KeyIndex::checkLink(std::int32_t link) const {
  if (link < 0 || link > state_.nodesUsed) {
    throw RunTimeError(err::kInternal, "index link " + std::to_string(link) + " outside 0.." +
                                           std::to_string(state_.nodesUsed));
  }
}

}  // namespace vocabolo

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
  checkControlValues(values, nodesInFile());
  controlBuffer_ = record;
  state_.rootNode = values.rootNode;
  state_.nodesUsed = values.nodesUsed;
  state_.activeCount = values.activeCount;
}

void KeyIndex::saveControlRecord() {
  trap_.step(loc::kSaveControlRecord, [&] {
    encodeControlRecord({state_.rootNode, state_.nodesUsed, state_.activeCount}, controlBuffer_);
    if (control_ != nullptr) {
      control_->write(1, controlBuffer_);
    } else {
      openControlFile()->write(1, controlBuffer_);
    }
  });
}

void KeyIndex::close() {
  closeIndexFiles();
  entryFile_ = nullptr;
}

void KeyIndex::closeIndexFiles() {
  // Writes left unmade stay in the journal, which the next opening finishes.
  pending_.clear();
  index_.reset();
  control_.reset();
}

std::string KeyIndex::controlImage(const ControlValues& values) const {
  std::string record = controlBuffer_;
  encodeControlRecord(values, record);
  return record;
}

KeyIndex::Commit KeyIndex::commit(std::vector<JournalWrite> writes) {
  if (planned_ != nullptr) {
    for (JournalWrite& write : writes) planned_->push_back(std::move(write));
    return Commit::Done;
  }
  if (writes.size() == 1) {
    bool made = false;
    trap_.step(writes.front().location, [&] {
      apply(writes.front());
      made = true;
    });
    return made ? Commit::Done : Commit::NotWritten;
  }
  bool journaled = false;
  trap_.step(loc::kWriteJournal, [&] {
    // What each record holds now ties the journal to these files.
    // A record that holds nothing yet (every new entry of an import) is kept
    // as an empty text, which the journal writes as one byte.
    std::string now;
    for (JournalWrite& write : writes) {
      currentRecord(write.file, write.record, now);
      if (now.find_first_not_of('\0') != std::string::npos) write.old = now;
    }
    const std::string journal = encodeJournal(writes);
    std::unique_ptr<RandomFile> file = files_.createEmpty(kJournalFileName);
    file->writeAt(0, journal);
    // On the disk before any record in use changes, or a power cut could
    // leave changed records and no journal.
    file->sync();
    journaled = true;
  });
  if (!journaled) {
    // A journal that is not whole makes nothing; should it stay, the next
    // opening drops it.
    trap_.step(loc::kClearJournal, [&] {
      if (files_.exists(kJournalFileName)) files_.remove(kJournalFileName);
    });
    return Commit::NotWritten;
  }
  pending_ = std::move(writes);
  return finishPending() ? Commit::Done : Commit::Pending;
}

bool KeyIndex::finishPending() {
  for (std::size_t i = 0; i < pending_.size();) {
    std::size_t next = i;
    trap_.step(pending_[i].location, [&] { next = applyRun(pending_, i); });
    if (next == i) return false;
    i = next;
  }
  bool cleared = false;
  trap_.step(loc::kClearJournal, [&] {
    syncFiles();
    if (files_.exists(kJournalFileName)) files_.remove(kJournalFileName);
    cleared = true;
  });
  if (!cleared) return false;
  pending_.clear();
  return true;
}

void KeyIndex::finishInterruptedOperation(const OpeningCheck& check) {
  pending_.clear();
  if (check.journal == OpeningCheck::Journal::None) return;
  if (check.journal == OpeningCheck::Journal::ToFinish) {
    for (std::size_t i = 0; i < check.writes.size();) i = applyRun(check.writes, i);
    syncFiles();
  }
  files_.remove(kJournalFileName);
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

void KeyIndex::apply(const JournalWrite& write) {
  switch (write.file) {
    case JournalFile::Entry:
      if (entryFile_ != nullptr) {
        entryFile_->write(write.record, write.bytes);
      } else {
        RecordFile entries(files_.openOrCreate(kEntryFileName),
                           journalRecordLength(JournalFile::Entry), RecordFile::ReadAhead::Off);
        entries.write(write.record, write.bytes);
        entries.sync();
      }
      return;
    case JournalFile::Index:
      writeNodeImage(write.record, write.bytes);
      return;
    case JournalFile::Control:
      if (control_ != nullptr) {
        control_->write(write.record, write.bytes);
      } else {
        std::unique_ptr<RecordFile> control = openControlFile();
        control->write(write.record, write.bytes);
        control->sync();
      }
      controlBuffer_ = write.bytes;
      return;
  }
}

void KeyIndex::syncFiles() {
  indexFile().sync();
  if (control_ != nullptr) control_->sync();
  if (entryFile_ != nullptr) entryFile_->sync();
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

void KeyIndex::writeNode(std::int32_t n, const IndexNode& node) {
  writeNodeImage(n, encodeIndexNode(node));
}

void KeyIndex::writeNodeImage(std::int32_t n, const std::string& image) {
  // The file first: a failed write leaves the cache equal to the file.
  indexFile().write(n, image);
  cache_.store(n, image);
}

void KeyIndex::checkLink(std::int32_t link) const {
  if (link < 0 || link > state_.nodesUsed) {
    throw RunTimeError(err::kInternal, "index link " + std::to_string(link) + " outside 0.." +
                                           std::to_string(state_.nodesUsed));
  }
}

}  // namespace vocabolo

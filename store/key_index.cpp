// Opening and closing the index, the control record and node reads and
// writes. The tree operations are in key_index_tree.cpp.
#include "store/key_index.h"

#include <algorithm>

#include "platform/run_time_error.h"
#include "store/data_files.h"
#include "store/store_locations.h"

namespace vocabolo {

namespace {

// A control record that cannot describe the index file it came with.
void checkControlValues(const ControlValues& values, std::int64_t nodesInFile) {
  const bool fits = values.rootNode >= 0 && values.nodesUsed >= 0 && values.activeCount >= 0 &&
                    values.rootNode <= values.nodesUsed && values.nodesUsed <= nodesInFile &&
                    values.activeCount <= values.nodesUsed;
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
    close();
    state_.rootNode = 0;
    state_.nodesUsed = 0;
    state_.activeCount = 0;
    state_.currentNode = 0;
    state_.foundRight = 0;
    state_.nextNode = 1;
    controlBuffer_.assign(kControlRecordLength, '\0');
    if (use == ControlFileUse::KeepOpen) {
      control_ = openControlFile();
    }
    index_ = std::make_unique<RecordFile>(files_.openOrCreate(kIndexFileName), kNodeLength);

    cache_.resize(nodeCacheSize_);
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
  file->read(1, record);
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
  index_.reset();
  control_.reset();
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
  // The file first: a failed write leaves the cache equal to the file.
  const std::string image = encodeIndexNode(node);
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

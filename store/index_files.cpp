/*
 * Reads and writes whole records of the dictionary's files, sending each request by its
 * JournalFile to a file kept open or to one opened just for that call. open() must come first,
 * since the index file has no such fallback and index() throws without it. A write also renews the
 * copies in memory, the node cache and the control record's image, once the file has taken it.
 * truncate() leaves those copies alone, so reload() is needed to bring them back in line with the
 * files.
 */
#include "store/index_files.h"

#include <algorithm>

#include "platform/run_time_error.h"
#include "store/data_files.h"
#include "store/index_node.h"
#include "store/opening_check.h"
#include "store/record_run.h"

namespace vocabolo {

namespace {

std::int32_t recordsIn(std::string_view records, JournalFile file) {
  return static_cast<std::int32_t>(records.size() /
                                   static_cast<std::size_t>(journalRecordLength(file)));
}

}  // namespace

void IndexFiles::open(ControlFileUse use, int cacheSize) {
  if (use == ControlFileUse::KeepOpen) control_ = openControlFile();
  index_ = std::make_unique<RecordFile>(files_.openOrCreate(kIndexFileName), kNodeLength);
  // Only sized here: the copies match the file once fillCache() or reload() has run.
  cache_.resize(cacheSize);
}

void IndexFiles::close() {
  index_.reset();
  control_.reset();
  // Back to the image's starting value, so that a later controlImage() does not carry over bytes
  // of the file just closed.
  controlImage_.assign(kControlRecordLength, '\0');
}

void IndexFiles::fillCache() {
  // With room for 100 nodes and 40 in the file, 40 are read and the other places keep what they
  // held.
  loadCache(std::min<std::int64_t>(cache_.size(), index().recordCountRounded()));
}

void IndexFiles::loadCache(std::int64_t count) {
  RecordRun nodes;
  nodes.read(index(), 1, count);
  for (std::int32_t n = 1; n <= count; ++n) cache_.store(n, nodes.record(n));
}

RecordFile& IndexFiles::index() {
  if (index_ == nullptr) throw RunTimeError(err::kBadFileNumber, "the index is not open");
  return *index_;
}

std::unique_ptr<RecordFile> IndexFiles::openControlFile() {
  return std::make_unique<RecordFile>(files_.openOrCreate(kControlFileName), kControlRecordLength);
}

std::string IndexFiles::readControlRecord(std::optional<std::string_view> instead) {
  // Owns a file opened just for this call, so that `file` stays valid until the record is read.
  std::unique_ptr<RecordFile> transient;
  RecordFile* file = control_.get();
  if (file == nullptr) {
    transient = openControlFile();
    file = transient.get();
  }
  if (file->length() < kControlRecordLength) {
    throw RunTimeError(err::kInternal, "the control record is missing or short");
  }
  if (instead) return std::string(*instead);
  std::string record;
  file->read(1, record);
  return record;
}

std::string IndexFiles::controlImage(const ControlValues& values) const {
  // Works on a copy: bytes that encodeControlRecord() does not set stay as the image has them, and
  // controlImage_ itself is left for write() to replace.
  std::string record = controlImage_;
  encodeControlRecord(values, record);
  return record;
}

void IndexFiles::read(JournalFile file, std::int32_t n, std::string& record) {
  switch (file) {
    case JournalFile::Entry:
      if (entryFile_ != nullptr) {
        entryFile_->read(n, record);
      } else {
        record = recordOnDisk(files_, kEntryFileName, journalRecordLength(file), n);
      }
      break;
    case JournalFile::Index:
      index().read(n, record);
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

std::uint64_t IndexFiles::length(JournalFile file) {
  switch (file) {
    case JournalFile::Entry:
      return entryFile_ != nullptr ? entryFile_->length() : lengthOnDisk(files_, kEntryFileName);
    case JournalFile::Index:
      return index().length();
    case JournalFile::Control:
      return control_ != nullptr ? control_->length() : lengthOnDisk(files_, kControlFileName);
  }
  return 0;
}

std::array<std::uint64_t, kJournalFiles> IndexFiles::lengths() {
  // In the order of JournalFile's values, which index the array. The index file must be open, or
  // index() throws.
  return {length(JournalFile::Entry), length(JournalFile::Index), length(JournalFile::Control)};
}

void IndexFiles::write(JournalFile file, std::int32_t first, std::string_view records) {
  const auto length = journalRecordLength(file);
  const auto put = [&](RecordFile& to) {
    if (records.size() == static_cast<std::size_t>(length)) {
      to.write(first, records);
    } else {
      to.writeRecords(first, records);
    }
  };
  const auto putForTheMoment = [&](const char* name) {
    RecordFile transient(files_.openOrCreate(name), length);
    put(transient);
    // On the disk before the journal that covers it goes, as sync() would
    // make sure of for a file kept open.
    transient.sync();
  };
  switch (file) {
    case JournalFile::Entry:
      if (entryFile_ != nullptr) {
        put(*entryFile_);
      } else {
        putForTheMoment(kEntryFileName);
      }
      return;
    case JournalFile::Index: {
      // The file goes first: when its write throws, the cache has not been touched.
      put(index());
      const std::int32_t count = recordsIn(records, file);
      // The cache covers nodes from 1 up, so the first one outside it ends the loop: with 4
      // covered, three nodes written from 3 on renew 3 and 4 and stop at 5.
      for (std::int32_t i = 0; i < count && cache_.covers(first + i); ++i) {
        cache_.store(first + i, records.substr(static_cast<std::size_t>(i) * kNodeLength));
      }
      return;
    }
    case JournalFile::Control:
      if (control_ != nullptr) {
        put(*control_);
      } else {
        putForTheMoment(kControlFileName);
      }
      if (first == 1) controlImage_ = std::string(records.substr(0, kControlRecordLength));
      return;
  }
}

void IndexFiles::reserveEntries(std::int64_t count) {
  if (entryFile_ != nullptr) entryFile_->extendTo(count);
}

void IndexFiles::truncate(JournalFile file, std::uint64_t length) {
  switch (file) {
    case JournalFile::Entry:
      if (entryFile_ != nullptr) {
        entryFile_->truncate(length);
        return;
      }
      break;
    case JournalFile::Index:
      index().truncate(length);
      return;
    case JournalFile::Control:
      if (control_ != nullptr) {
        control_->truncate(length);
        return;
      }
      break;
  }
  // A file not kept open, cut when it is there and longer, and synced for
  // the same reason as a write through it.
  const char* name = journalFileName(file);
  // Tested before the open, since openOrCreate() would make a file that is missing.
  if (lengthOnDisk(files_, name) <= length) return;
  std::unique_ptr<RandomFile> transient = files_.openOrCreate(name);
  transient->truncate(length);
  transient->sync();
}

void IndexFiles::sync() {
  index().sync();
  if (control_ != nullptr) control_->sync();
  if (entryFile_ != nullptr) entryFile_->sync();
}

void IndexFiles::reload() {
  // The whole cache, not just the nodes the file still holds as in fillCache(), so that copies of
  // nodes since cut off are replaced too.
  loadCache(cache_.size());
  // With the control file not kept open, read() would create a missing one, so its existence is
  // tested first.
  if (control_ != nullptr || files_.exists(kControlFileName)) {
    read(JournalFile::Control, 1, controlImage_);
  }
}

}  // namespace vocabolo

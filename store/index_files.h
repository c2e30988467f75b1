// The dictionary's three files as the key index holds them, read and written
// a whole record at a time, each named by its JournalFile: the index file
// with the node cache, the control file with the image of its record, and
// the entry file the caller attached. Nothing here knows of a journal: a
// change's writes arrive from the ChangeJournal, which decides their order
// and when the files are synced.
//
// A file the index does not keep open (the control file of the report, the
// entry file when none is attached) is opened for each use, and what is
// written through it is synced before it is closed, since sync() cannot
// reach it. Every write of a node the cache covers replaces its copy, so the
// cache always equals the file; every write of the control record replaces
// its image, so the reserved bytes are written back as the file holds them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "store/control_record.h"
#include "store/journal_format.h"
#include "store/node_cache.h"
#include "store/record_file.h"

namespace vocabolo {

// How the control file is used: the filing program keeps it open and writes
// it; the report opens it only to read the control record, then closes it.
enum class ControlFileUse { KeepOpen, ReadAndClose };

class IndexFiles {
 public:
  explicit IndexFiles(FileSystem& files) : files_(files) {}

  FileSystem& fileSystem() { return files_; }
  void attachEntryFile(RecordFile* entryFile) { entryFile_ = entryFile; }
  RecordFile* entryFile() const { return entryFile_; }

  // Opens the control file (when kept open) and the index file, each created
  // when missing, and covers the first `cacheSize` nodes with zero copies.
  void open(ControlFileUse use, int cacheSize);
  // Closes the index and control files; the entry file stays attached. The
  // control record's image is zero bytes until the record is read again.
  void close();
  bool isOpen() const { return index_ != nullptr; }
  // The cache filled from the file, as far as the file holds whole nodes.
  void fillCache();

  RecordFile& index();  // error 52 when it is not open
  const NodeCache& cache() const { return cache_; }

  // The control file opened for the moment, created when missing, read
  // from the disk every time: deleteKey goes by what the file says.
  std::unique_ptr<RecordFile> openControlFile();
  // The control record as the file holds it, or `instead` (what a change
  // leaves there) when given; a file shorter than one record is code 51
  // either way.
  std::string readControlRecord(std::optional<std::string_view> instead = std::nullopt);
  // The control record the file holds (as last read or written), with
  // `values` in place of its counts.
  std::string controlImage(const ControlValues& values) const;
  void setControlImage(std::string record) { controlImage_ = std::move(record); }

  // Record n of `file` as it stands now (zero bytes past its end).
  void read(JournalFile file, std::int32_t n, std::string& record);
  std::uint64_t length(JournalFile file);
  // Every file's length, by JournalFile.
  std::array<std::uint64_t, kJournalFiles> lengths();

  // Whole records from `first` on, in one write.
  void write(JournalFile file, std::int32_t first, std::string_view records);
  // The attached entry file made `count` records long, the disk space for
  // them taken now, so that a full disk refuses them before any is written.
  void reserveEntries(std::int64_t count);
  // The file cut to `length` bytes, when it is longer.
  void truncate(JournalFile file, std::uint64_t length);
  // The files kept open, forced to the disk.
  void sync();
  // The node cache and the control record's image read again, as the files
  // now are (after a change is put back).
  void reload();

 private:
  // Nodes 1 to `count` read into the cache, in one read.
  void loadCache(std::int64_t count);
  FileSystem& files_;
  std::unique_ptr<RecordFile> index_;
  std::unique_ptr<RecordFile> control_;  // null unless kept open
  RecordFile* entryFile_ = nullptr;      // attached by the caller, not owned
  NodeCache cache_;
  std::string controlImage_ = std::string(kControlRecordLength, '\0');
};

}  // namespace vocabolo

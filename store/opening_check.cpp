#include "store/opening_check.h"

#include <memory>
#include <string>

#include "platform/run_time_error.h"
#include "store/control_record.h"
#include "store/data_files.h"
#include "store/index_node.h"

namespace vocabolo {

namespace {

// A file's length in records, rounded to the nearest whole, as the program
// counts the records of every file it opens.
std::uint64_t roundedRecords(std::uint64_t length, int recordLength) {
  const auto size = static_cast<std::uint64_t>(recordLength);
  return (2 * length + size) / (2 * size);
}

void refuseIfLonger(const char* name, std::uint64_t length, int recordLength, const char* what) {
  if (roundedRecords(length, recordLength) <= static_cast<std::uint64_t>(kMaxRecordsInFile)) return;
  throw RunTimeError(err::kInternal, std::string(name) + " is " + std::to_string(length) +
                                         " bytes long, longer than the " +
                                         std::to_string(kMaxRecordsInFile) + " " + what +
                                         " it can hold");
}

std::vector<JournalWrite> readJournal(FileSystem& files, std::uint64_t length, bool& whole) {
  if (length > maxJournalBytes()) {
    throw RunTimeError(err::kInternal, std::string(kJournalFileName) + " is " +
                                           std::to_string(length) +
                                           " bytes long, longer than any operation writes; it "
                                           "is left in place");
  }
  std::unique_ptr<RandomFile> file = files.openForReading(kJournalFileName);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  bytes.resize(file->readAt(0, bytes.data(), bytes.size()));
  std::optional<std::vector<JournalWrite>> writes = decodeJournal(bytes);
  whole = writes.has_value();
  return writes ? std::move(*writes) : std::vector<JournalWrite>();
}

}  // namespace

std::string recordOnDisk(FileSystem& files, const char* name, int recordLength, std::int32_t n) {
  std::string record(static_cast<std::size_t>(recordLength), '\0');
  if (files.status(name).kind == FileKind::Missing) return record;
  RecordFile file(files.openForReading(name), recordLength, RecordFile::ReadAhead::Off);
  file.read(n, record);
  return record;
}

OpeningCheck checkBeforeOpening(FileSystem& files, RecordFile* entryFile) {
  FileStatus status[4];
  const char* names[4] = {kEntryFileName, kIndexFileName, kControlFileName, kJournalFileName};
  for (int i = 0; i < 4; ++i) {
    status[i] = files.status(names[i]);
    if (status[i].kind != FileKind::Missing && status[i].kind != FileKind::Regular) {
      throw notAFileError(names[i], status[i].kind);
    }
  }
  const FileStatus& entries = status[0];
  const FileStatus& index = status[1];
  const FileStatus& control = status[2];
  const FileStatus& journal = status[3];
  const std::uint64_t entryLength =
      entryFile != nullptr ? std::max(entryFile->length(), entries.length) : entries.length;
  refuseIfLonger(kEntryFileName, entryLength, journalRecordLength(JournalFile::Entry), "records");
  refuseIfLonger(kIndexFileName, index.length, kNodeLength, "nodes");

  OpeningCheck check;
  if (journal.kind == FileKind::Regular) {
    bool whole = false;
    check.writes = readJournal(files, journal.length, whole);
    check.journal = whole ? OpeningCheck::Journal::ToFinish : OpeningCheck::Journal::NotWhole;
    if (whole) {
      // Each file opened once, for reading, however many records are looked at.
      std::unique_ptr<RecordFile> open[3];
      const auto current = [&](JournalFile file, std::int32_t n) {
        const int length = journalRecordLength(file);
        std::string record(static_cast<std::size_t>(length), '\0');
        RecordFile* from = file == JournalFile::Entry ? entryFile : nullptr;
        std::unique_ptr<RecordFile>& mine = open[static_cast<int>(file)];
        if (from == nullptr && mine == nullptr &&
            files.status(journalFileName(file)).kind != FileKind::Missing) {
          mine = std::make_unique<RecordFile>(files.openForReading(journalFileName(file)), length);
        }
        if (from == nullptr) from = mine.get();
        if (from != nullptr) from->read(n, record);
        return record;
      };
      if (const auto mismatch = journalMismatch(check.writes, current)) {
        throw RunTimeError(err::kInternal, std::string(kJournalFileName) +
                                               " belongs to other files: " + *mismatch +
                                               "; it is left in place");
      }
    }
  }
  // A journal that writes the control record gives the index one.
  bool journalWritesControl = false;
  for (const JournalWrite& write : check.writes) {
    journalWritesControl = journalWritesControl || write.file == JournalFile::Control;
  }
  if (index.length > 0 && control.kind == FileKind::Missing && !journalWritesControl) {
    throw RunTimeError(err::kInternal, std::string(kIndexFileName) + " holds nodes, but " +
                                           kControlFileName + " is missing");
  }
  return check;
}

}  // namespace vocabolo

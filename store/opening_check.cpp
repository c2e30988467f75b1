/*
 * Decides from file types, lengths and journal contents whether the dictionary's files may be
 * opened, and throws at the first reason to refuse. checkBeforeOpening goes from the cheapest test
 * to the dearest: types, then lengths, then the decoded journal against the records it names;
 * whether nodes have their control file comes last, because a journal to finish can change that
 * answer. Files are opened only for reading. The result tells the caller whether a journal waits
 * to be finished and carries it decoded. The on-disk helpers ask the file system afresh at each
 * call and keep no state.
 */
#include "store/opening_check.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/run_time_error.h"
#include "store/control_record.h"
#include "store/data_files.h"
#include "store/index_node.h"
#include "store/journal_outcome.h"

namespace vocabolo {

namespace {

// A file's length in records, rounded to the nearest whole, as the program
// counts the records of every file it opens.
std::uint64_t roundedRecords(std::uint64_t length, int recordLength) {
  const auto size = static_cast<std::uint64_t>(recordLength);
  // Adds half a record before dividing, in doubled units to stay in whole numbers. With 25-byte
  // nodes, 37 bytes give 99 / 50 = 1 and 38 give 101 / 50 = 2, so a tail under half a record does
  // not count towards the limit.
  return (2 * length + size) / (2 * size);
}

void refuseIfLonger(const char* name, std::uint64_t length, int recordLength, const char* what) {
  if (roundedRecords(length, recordLength) <= static_cast<std::uint64_t>(kMaxEntries)) return;
  throw RunTimeError(err::kInternal, std::string(name) + " is " + std::to_string(length) +
                                         " bytes long, longer than the " +
                                         std::to_string(kMaxEntries) + " " + what + " it can hold");
}

std::optional<Journal> readJournal(FileSystem& files, std::uint64_t length) {
  // Tested before the buffer below is sized from this length, so an oversized file costs neither
  // the memory nor the read.
  if (length > maxJournalBytes()) {
    throw RunTimeError(err::kInternal, std::string(kJournalFileName) + " is " +
                                           std::to_string(length) +
                                           " bytes long, longer than any operation writes; it "
                                           "is left in place");
  }
  std::unique_ptr<RandomFile> file = files.openForReading(kJournalFileName);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  // Cut to the bytes really read, so that decodeJournal judges those and not the zero filling
  // after a short read.
  bytes.resize(file->readAt(0, bytes.data(), bytes.size()));
  return decodeJournal(bytes);
}

}  // namespace

std::string recordOnDisk(FileSystem& files, const char* name, int recordLength, std::int32_t n) {
  std::string record(static_cast<std::size_t>(recordLength), '\0');
  if (files.status(name).kind == FileKind::Missing) return record;
  RecordFile file(files.openForReading(name), recordLength);
  file.read(n, record);
  return record;
}

std::optional<Journal> journalOnDisk(FileSystem& files) {
  const FileStatus status = files.status(kJournalFileName);
  if (status.kind == FileKind::Missing) return std::nullopt;
  return readJournal(files, status.length);
}

std::uint64_t lengthOnDisk(FileSystem& files, const char* name) {
  return files.status(name).length;
}

OpeningCheck checkBeforeOpening(FileSystem& files, RecordFile* entryFile) {
  FileStatus status[4];
  // The first three names stand in the order of JournalFile's values, since the length lambda
  // below indexes status by them. A missing file passes this loop; its absence matters only for
  // the control file, further down.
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
  // With the caller's file open, the longer of the two lengths counts, both for the limit here and
  // for the journal's comparison below.
  const std::uint64_t entryLength =
      entryFile != nullptr ? std::max(entryFile->length(), entries.length) : entries.length;
  refuseIfLonger(kEntryFileName, entryLength, journalRecordLength(JournalFile::Entry), "records");
  refuseIfLonger(kIndexFileName, index.length, kNodeLength, "nodes");

  OpeningCheck check;
  if (journal.kind == FileKind::Regular) {
    std::optional<Journal> read = readJournal(files, journal.length);
    check.journal = read ? OpeningCheck::Journal::ToFinish : OpeningCheck::Journal::NotWhole;
    if (read) {
      check.finish = std::move(*read);
      // Each file opened once, for reading, however many records are looked at.
      std::unique_ptr<RecordFile> open[kJournalFiles];
      const auto current = [&](JournalFile file, std::int32_t n) {
        const int length = journalRecordLength(file);
        std::string record(static_cast<std::size_t>(length), '\0');
        RecordFile* from = file == JournalFile::Entry ? entryFile : nullptr;
        std::unique_ptr<RecordFile>& mine = open[static_cast<int>(file)];
        // Opened at the first record asked of this file and kept in its slot for the next. A
        // missing file leaves the slot empty, and the record then stays all zero bytes.
        if (from == nullptr && mine == nullptr &&
            files.status(journalFileName(file)).kind != FileKind::Missing) {
          mine = std::make_unique<RecordFile>(files.openForReading(journalFileName(file)), length);
        }
        if (from == nullptr) from = mine.get();
        if (from != nullptr) from->read(n, record);
        return record;
      };
      const auto length = [&](JournalFile file) {
        return file == JournalFile::Entry ? entryLength : status[static_cast<int>(file)].length;
      };
      if (const auto mismatch = journalMismatch(check.finish, current, length)) {
        throw RunTimeError(err::kInternal, std::string(kJournalFileName) +
                                               " belongs to other files: " + *mismatch +
                                               "; it is left in place");
      }
    }
  }
  // A journal to finish leaves the index as long as the journal found it.
  std::uint64_t indexLength = index.length;
  if (check.journal == OpeningCheck::Journal::ToFinish) {
    // The smaller length decides: an index of 50 bytes whose journal outcome is 0 counts as empty,
    // and a missing control file is then no refusal. Without a journal to finish, the length on
    // disk stands.
    indexLength = std::min(indexLength,
                           journalOutcome(check.finish).lengths[std::size_t(JournalFile::Index)]);
  }
  if (indexLength > 0 && control.kind == FileKind::Missing) {
    throw RunTimeError(err::kInternal, std::string(kIndexFileName) + " holds nodes, but " +
                                           kControlFileName + " is missing");
  }
  return check;
}

}  // namespace vocabolo

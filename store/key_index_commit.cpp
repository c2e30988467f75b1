// The journaled change: how the key index writes a change so that a stop at
// any point, even inside one write, leaves the files as before it or as
// after it, and how the next opening finishes a change that a stop left.
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/run_time_error.h"
#include "store/data_files.h"
#include "store/key_index.h"
#include "store/store_locations.h"

namespace vocabolo {

namespace {

bool allZero(std::string_view bytes) {
  return bytes.find_first_not_of('\0') == std::string_view::npos;
}

std::uint64_t recordStart(JournalFile file, std::int32_t n) {
  return static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(journalRecordLength(file));
}

std::int32_t recordsIn(const std::string_view records, JournalFile file) {
  return static_cast<std::int32_t>(records.size() /
                                   static_cast<std::size_t>(journalRecordLength(file)));
}

}  // namespace

KeyIndex::Commit KeyIndex::commit(std::vector<JournalWrite> writes,
                                  const std::vector<RecordRun>& runs) {
  if (planned_ != nullptr) {
    for (JournalWrite& write : writes) planned_->push_back(std::move(write));
    return Commit::Done;
  }
  try {
    return commitNow(writes, runs);
  } catch (const ProgramEnd&) {
    // A failure that ends the program (a full disk) leaves the change put
    // back as far as it can be on the way out; what is not, the next
    // opening puts back.
    try {
      if (files_.exists(kJournalFileName)) {
        ChangeHold hold(changeLock_);
        hold.take();
        if (const std::optional<Journal> journal = journalOnDisk(files_)) undo(*journal);
        files_.remove(kJournalFileName);
      }
    } catch (const std::exception&) {
    }
    throw;
  }
}

KeyIndex::Commit KeyIndex::commitNow(const std::vector<JournalWrite>& writes,
                                     const std::vector<RecordRun>& runs) {
  // Readers wait while the change is made, and it waits for them.
  ChangeHold hold(changeLock_);
  bool journaled = false;
  trap_.step(loc::kWriteJournal, [&] {
    hold.take();
    writeJournal(writes, runs);
    journaled = true;
  });
  if (!journaled) {
    // Nothing else is written. Should the journal stay, whole or not, putting
    // it back changes nothing.
    trap_.step(loc::kClearJournal, [&] {
      if (files_.exists(kJournalFileName)) files_.remove(kJournalFileName);
    });
    journalLeft_ = files_.exists(kJournalFileName);
    return Commit::NotWritten;
  }
  journalLeft_ = true;
  bool made = makeWrites(writes, runs);
  if (made) {
    made = false;
    trap_.step(loc::kClearJournal, [&] {
      // The change's records on the disk before the journal that would put
      // them back goes: from then on the change is made.
      syncFiles();
      files_.remove(kJournalFileName);
      made = true;
    });
  }
  if (!made) {
    putBack();
    return Commit::NotWritten;
  }
  journalLeft_ = false;
  trap_.step(loc::kClearJournal, [&] {
    // The journal's removal on the disk too: brought back by a power cut, it
    // would put back a change that the user saw made.
    files_.syncDirectory();
  });
  return Commit::Done;
}

void KeyIndex::writeJournal(const std::vector<JournalWrite>& writes,
                            const std::vector<RecordRun>& runs) {
  const std::array<std::uint64_t, kJournalFiles> lengths = fileLengths();
  // Only a record that begins before its file's end holds something to put
  // back; what lies beyond goes when the file is cut back.
  const auto inUse = [&](JournalFile file, std::int32_t n) {
    return recordStart(file, n) < lengths[static_cast<std::size_t>(file)];
  };
  const auto runInUse = [&](const RecordRun& run) {
    std::int32_t count = 0;
    while (count < recordsIn(run.records, run.file) && inUse(run.file, run.first + count)) ++count;
    return count;
  };
  std::uint32_t count = 0;
  for (const JournalWrite& write : writes) count += inUse(write.file, write.record) ? 1 : 0;
  for (const RecordRun& run : runs) count += static_cast<std::uint32_t>(runInUse(run));

  std::unique_ptr<RandomFile> file = files_.createEmpty(kJournalFileName);
  std::uint64_t at = 0;
  JournalWriter writer(
      [&](std::string_view bytes) {
        file->writeAt(at, bytes);
        at += bytes.size();
      },
      lengths, count);
  std::string old;
  for (const JournalWrite& write : writes) {
    if (!inUse(write.file, write.record)) continue;
    currentRecord(write.file, write.record, old);
    writer.add(write.file, write.record, old, write.bytes);
  }
  for (const RecordRun& run : runs) {
    const auto length = static_cast<std::size_t>(journalRecordLength(run.file));
    const std::int32_t within = runInUse(run);
    for (std::int32_t i = 0; i < within; ++i) {
      currentRecord(run.file, run.first + i, old);
      const std::string_view bytes =
          run.records.substr(static_cast<std::size_t>(i) * length, length);
      // An entry record that held nothing is blanked again whatever it holds.
      const bool keep = run.file != JournalFile::Entry || !allZero(old);
      writer.add(run.file, run.first + i, old,
                 keep ? std::optional<std::string_view>(bytes) : std::nullopt);
    }
  }
  writer.finish();
  // The journal on the disk before any record it covers changes: else a
  // power cut could leave changed records and nothing to put them back.
  file->sync();
  // And its name, which syncing the file does not make sure of.
  files_.syncDirectory();
}

bool KeyIndex::makeWrites(const std::vector<JournalWrite>& writes,
                          const std::vector<RecordRun>& runs) {
  for (const RecordRun& run : runs) {
    bool made = false;
    trap_.step(run.location, [&] {
      if (run.file == JournalFile::Entry && entryFile_ != nullptr) {
        // The new entries' disk space taken at once: a full disk refuses
        // them here, before a single one is written.
        entryFile_->extendTo(run.first - 1 + recordsIn(run.records, run.file));
      }
      writeRecords(run.file, run.first, run.records);
      made = true;
    });
    if (!made) return false;
  }
  for (std::size_t i = 0; i < writes.size();) {
    std::size_t next = i;
    trap_.step(writes[i].location, [&] { next = applyRun(writes, i, false); });
    if (next == i) return false;
    i = next;
  }
  return true;
}

bool KeyIndex::putBack() {
  ChangeHold hold(changeLock_);
  bool done = false;
  trap_.step(loc::kClearJournal, [&] {
    hold.take();
    if (files_.exists(kJournalFileName)) {
      // A journal that is not whole went with a change that wrote nothing else.
      if (const std::optional<Journal> journal = journalOnDisk(files_)) undo(*journal);
      files_.remove(kJournalFileName);
    }
    done = true;
  });
  journalLeft_ = !done;
  return done;
}

void KeyIndex::finishInterruptedOperation(const OpeningCheck& check) {
  journalLeft_ = false;
  if (check.journal == OpeningCheck::Journal::None) return;
  ChangeHold hold(changeLock_);
  hold.take();
  if (check.journal == OpeningCheck::Journal::ToFinish) {
    if (check.finish.ending == JournalEnding::PutBack) {
      undo(check.finish);
    } else {
      const std::vector<JournalWrite>& writes = check.finish.writes;
      for (std::size_t i = 0; i < writes.size();) i = applyRun(writes, i, false);
      // The writes on the disk before the journal that makes them goes.
      syncFiles();
    }
  }
  // Brought back by a power cut, the journal would be finished the same way
  // again: its removal needs no sync of its own.
  files_.remove(kJournalFileName);
}

void KeyIndex::undo(const Journal& journal) {
  for (std::size_t i = 0; i < journal.writes.size();) i = applyRun(journal.writes, i, true);
  for (int f = 0; f < kJournalFiles; ++f) {
    truncateFile(static_cast<JournalFile>(f), journal.oldLengths[static_cast<std::size_t>(f)]);
  }
  // The records put back on the disk before the journal that puts them back
  // goes.
  syncFiles();
  // The copies in memory as the files now are.
  for (std::int32_t n = 1; n <= cache_.size(); ++n) {
    indexFile().read(n, image_);
    cache_.store(n, image_);
  }
  if (control_ != nullptr || files_.exists(kControlFileName)) {
    currentRecord(JournalFile::Control, 1, controlBuffer_);
  }
}

std::array<std::uint64_t, kJournalFiles> KeyIndex::fileLengths() {
  return {entryFile_ != nullptr ? entryFile_->length() : lengthOnDisk(files_, kEntryFileName),
          indexFile().length(),
          control_ != nullptr ? control_->length() : lengthOnDisk(files_, kControlFileName)};
}

std::size_t KeyIndex::applyRun(const std::vector<JournalWrite>& writes, std::size_t from,
                               bool old) {
  const JournalWrite& head = writes[from];
  const auto length = static_cast<std::size_t>(journalRecordLength(head.file));
  // A run of at most a megabyte: few system calls, and little memory.
  const std::size_t most = head.file == JournalFile::Control ? 1 : (1 << 20) / length;
  std::size_t end = from + 1;
  while (end < writes.size() && end - from < most && writes[end].file == head.file &&
         writes[end].record == head.record + static_cast<std::int32_t>(end - from)) {
    ++end;
  }
  std::string run;
  run.reserve((end - from) * length);
  for (std::size_t i = from; i < end; ++i) {
    // A record shorter than its length (a blanked entry) is zero bytes.
    run += std::string_view(old ? writes[i].old : writes[i].bytes).substr(0, length);
    run.resize((i - from + 1) * length, '\0');
  }
  writeRecords(head.file, head.record, run);
  return end;
}

void KeyIndex::writeRecords(JournalFile file, std::int32_t first, std::string_view records) {
  const auto length = journalRecordLength(file);
  // One record keeps the read-ahead window, which every index read may use.
  const auto put = [&](RecordFile& to) {
    if (records.size() == static_cast<std::size_t>(length)) {
      to.write(first, records);
    } else {
      to.writeRecords(first, records);
    }
  };
  const auto putForTheMoment = [&](const char* name) {
    // A file opened only for this is synced before it is closed: syncFiles
    // does not reach it.
    RecordFile transient(files_.openOrCreate(name), length, RecordFile::ReadAhead::Off);
    put(transient);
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
      put(indexFile());
      const std::int32_t count = recordsIn(records, file);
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
      if (first == 1) controlBuffer_ = std::string(records.substr(0, kControlRecordLength));
      return;
  }
}

void KeyIndex::truncateFile(JournalFile file, std::uint64_t length) {
  switch (file) {
    case JournalFile::Entry:
      if (entryFile_ != nullptr) {
        entryFile_->truncate(length);
        return;
      }
      break;
    case JournalFile::Index:
      indexFile().truncate(length);
      return;
    case JournalFile::Control:
      if (control_ != nullptr) {
        control_->truncate(length);
        return;
      }
      break;
  }
  // A file opened only for this, when it is there and longer; synced, as
  // syncFiles does not reach it.
  const char* name = journalFileName(file);
  if (lengthOnDisk(files_, name) <= length) return;
  std::unique_ptr<RandomFile> transient = files_.openOrCreate(name);
  transient->truncate(length);
  transient->sync();
}

void KeyIndex::syncFiles() {
  indexFile().sync();
  if (control_ != nullptr) control_->sync();
  if (entryFile_ != nullptr) entryFile_->sync();
}

}  // namespace vocabolo

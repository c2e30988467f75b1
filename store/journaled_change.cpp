#include "store/journaled_change.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/run_time_error.h"
#include "store/data_files.h"
#include "store/store_locations.h"
#include "store/zero_bytes.h"

namespace vocabolo {

namespace {

std::uint64_t recordStart(JournalFile file, std::int32_t n) {
  return static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(journalRecordLength(file));
}

std::int32_t recordsIn(std::string_view records, JournalFile file) {
  return static_cast<std::int32_t>(records.size() /
                                   static_cast<std::size_t>(journalRecordLength(file)));
}

// The change lock held while it is alive: taken by take(), which a failure
// of the lock (readers that do not let go) leaves to throw inside a step.
class ChangeHold {
 public:
  explicit ChangeHold(ChangeLock* lock) : lock_(lock) {}
  ~ChangeHold() {
    if (held_) lock_->endChange();
  }
  ChangeHold(const ChangeHold&) = delete;
  ChangeHold& operator=(const ChangeHold&) = delete;
  void take() {
    if (lock_ == nullptr || held_) return;
    lock_->beginChange();
    held_ = true;
  }

 private:
  ChangeLock* lock_;
  bool held_ = false;
};

}  // namespace

void JournaledChange::write(JournalFile file, std::int32_t n, std::string bytes, int location) {
  empty_ = false;
  if (const std::size_t at = positionOf(file, n); at < writes_.size()) {
    writes_[at].bytes = std::move(bytes);
    writes_[at].location = location;
    return;
  }
  // Room for the writes of any change but an import's at once.
  if (writes_.empty()) writes_.reserve(8);
  writes_.push_back({file, n, std::move(bytes), location});
  // A few writes are looked through; past them each is found by its place.
  constexpr std::size_t kFewWrites = 16;
  if (writes_.size() == kFewWrites + 1) {
    for (std::size_t i = 0; i < writes_.size(); ++i) {
      positions_.emplace(place(writes_[i].file, writes_[i].record), i);
    }
  } else if (writes_.size() > kFewWrites) {
    positions_.emplace(place(file, n), writes_.size() - 1);
  }
}

std::size_t JournaledChange::positionOf(JournalFile file, std::int32_t n) const {
  if (positions_.empty()) {
    const auto same = std::find_if(writes_.begin(), writes_.end(), [&](const JournalWrite& w) {
      return w.file == file && w.record == n;
    });
    return static_cast<std::size_t>(same - writes_.begin());
  }
  const auto at = positions_.find(place(file, n));
  return at != positions_.end() ? at->second : writes_.size();
}

void JournaledChange::writeRecords(JournalFile file, std::int32_t first, std::string_view records,
                                   int location) {
  empty_ = false;
  runs_.push_back({file, first, records, location});
}

std::optional<std::string_view> JournaledChange::findWritten(JournalFile file,
                                                             std::int32_t n) const {
  if (const std::size_t at = positionOf(file, n); at < writes_.size()) return writes_[at].bytes;
  const auto length = static_cast<std::size_t>(journalRecordLength(file));
  for (const Run& run : runs_) {
    if (run.file == file && n >= run.first && n < run.first + recordsIn(run.records, file)) {
      return run.records.substr(static_cast<std::size_t>(n - run.first) * length, length);
    }
  }
  return std::nullopt;
}

std::int32_t JournaledChange::lastWritten(JournalFile file) const {
  std::int32_t last = 0;
  for (const JournalWrite& write : writes_) {
    if (write.file == file) last = std::max(last, write.record);
  }
  for (const Run& run : runs_) {
    if (run.file == file) last = std::max(last, run.first + recordsIn(run.records, file) - 1);
  }
  return last;
}

bool ChangeJournal::make(const JournaledChange& change) {
  try {
    return makeNow(change);
  } catch (const ProgramEnd&) {
    // A failure that ends the program (a full disk) leaves the change put
    // back as far as it can be on the way out; what is not, the next
    // opening puts back.
    FileSystem& fileSystem = files_.fileSystem();
    try {
      if (fileSystem.exists(kJournalFileName)) {
        ChangeHold hold(lock_);
        hold.take();
        if (const std::optional<Journal> journal = journalOnDisk(fileSystem)) undo(*journal);
        fileSystem.remove(kJournalFileName);
      }
    } catch (const std::exception&) {
    }
    throw;
  }
}

bool ChangeJournal::makeNow(const JournaledChange& change) {
  FileSystem& fileSystem = files_.fileSystem();
  // Readers wait while the change is made, and it waits for them.
  ChangeHold hold(lock_);
  const bool journaled = trap_.step(loc::kWriteJournal, [&] {
    hold.take();
    writeJournal(change);
  });
  if (!journaled) {
    // Nothing else is written. Should the journal stay, whole or not, putting
    // it back changes nothing.
    trap_.attempt(loc::kClearJournal, [&] {
      if (fileSystem.exists(kJournalFileName)) fileSystem.remove(kJournalFileName);
    });
    left_ = fileSystem.exists(kJournalFileName);
    return false;
  }
  left_ = true;
  const bool made = makeWrites(change) && trap_.step(loc::kClearJournal, [&] {
    // The change's records on the disk before the journal that would put
    // them back goes: from then on the change is made.
    files_.sync();
    fileSystem.remove(kJournalFileName);
  });
  if (!made) {
    putBack();
    return false;
  }
  left_ = false;
  trap_.attempt(loc::kClearJournal, [&] {
    // The journal's removal on the disk too: brought back by a power cut, it
    // would put back a change that the user saw made.
    fileSystem.syncDirectory();
  });
  return true;
}

void ChangeJournal::writeJournal(const JournaledChange& change) {
  FileSystem& fileSystem = files_.fileSystem();
  const std::array<std::uint64_t, kJournalFiles> lengths = files_.lengths();
  // Only a record that begins before its file's end holds something to put
  // back; what lies beyond goes when the file is cut back.
  const auto inUse = [&](JournalFile file, std::int32_t n) {
    return recordStart(file, n) < lengths[static_cast<std::size_t>(file)];
  };
  const auto runInUse = [&](const JournaledChange::Run& run) {
    std::int32_t count = 0;
    while (count < recordsIn(run.records, run.file) && inUse(run.file, run.first + count)) ++count;
    return count;
  };
  std::uint32_t count = 0;
  for (const JournalWrite& write : change.writes_) count += inUse(write.file, write.record) ? 1 : 0;
  for (const JournaledChange::Run& run : change.runs_) {
    count += static_cast<std::uint32_t>(runInUse(run));
  }

  std::unique_ptr<RandomFile> file = fileSystem.createEmpty(kJournalFileName);
  std::uint64_t at = 0;
  JournalWriter writer(
      [&](std::string_view bytes) {
        file->writeAt(at, bytes);
        at += bytes.size();
      },
      lengths, count);
  std::string old;
  for (const JournalWrite& write : change.writes_) {
    if (!inUse(write.file, write.record)) continue;
    files_.read(write.file, write.record, old);
    writer.add(write.file, write.record, old, write.bytes);
  }
  for (const JournaledChange::Run& run : change.runs_) {
    const auto length = static_cast<std::size_t>(journalRecordLength(run.file));
    const std::int32_t within = runInUse(run);
    for (std::int32_t i = 0; i < within; ++i) {
      files_.read(run.file, run.first + i, old);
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
  fileSystem.syncDirectory();
}

bool ChangeJournal::makeWrites(const JournaledChange& change) {
  for (const JournaledChange::Run& run : change.runs_) {
    const bool made = trap_.step(run.location, [&] {
      if (run.file == JournalFile::Entry) {
        // The new entries' disk space taken at once: a full disk refuses
        // them here, before a single one is written.
        files_.reserveEntries(run.first - 1 + recordsIn(run.records, run.file));
      }
      files_.write(run.file, run.first, run.records);
    });
    if (!made) return false;
  }
  const std::vector<JournalWrite>& writes = change.writes_;
  for (std::size_t i = 0; i < writes.size();) {
    std::size_t next = i;
    if (!trap_.step(writes[i].location, [&] { next = applyRun(writes, i, false); })) return false;
    i = next;
  }
  return true;
}

bool ChangeJournal::putBack() {
  FileSystem& fileSystem = files_.fileSystem();
  ChangeHold hold(lock_);
  const bool done = trap_.step(loc::kClearJournal, [&] {
    hold.take();
    if (fileSystem.exists(kJournalFileName)) {
      // A journal that is not whole went with a change that wrote nothing else.
      if (const std::optional<Journal> journal = journalOnDisk(fileSystem)) undo(*journal);
      fileSystem.remove(kJournalFileName);
    }
  });
  left_ = !done;
  return done;
}

void ChangeJournal::finishInterruptedChange(const OpeningCheck& check) {
  left_ = false;
  if (check.journal == OpeningCheck::Journal::None) return;
  ChangeHold hold(lock_);
  hold.take();
  if (check.journal == OpeningCheck::Journal::ToFinish) {
    if (check.finish.ending == JournalEnding::PutBack) {
      undo(check.finish);
    } else {
      const std::vector<JournalWrite>& writes = check.finish.writes;
      for (std::size_t i = 0; i < writes.size();) i = applyRun(writes, i, false);
      // The writes on the disk before the journal that makes them goes.
      files_.sync();
    }
  }
  // Brought back by a power cut, the journal would be finished the same way
  // again: its removal needs no sync of its own.
  files_.fileSystem().remove(kJournalFileName);
}

void ChangeJournal::undo(const Journal& journal) {
  for (std::size_t i = 0; i < journal.writes.size();) i = applyRun(journal.writes, i, true);
  for (int f = 0; f < kJournalFiles; ++f) {
    files_.truncate(static_cast<JournalFile>(f), journal.oldLengths[static_cast<std::size_t>(f)]);
  }
  // The records put back on the disk before the journal that puts them back
  // goes.
  files_.sync();
  files_.reload();
}

std::size_t ChangeJournal::applyRun(const std::vector<JournalWrite>& writes, std::size_t from,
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
  files_.write(head.file, head.record, run);
  return end;
}

}  // namespace vocabolo

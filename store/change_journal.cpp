// The journal's protocol: the promise every change of the dictionary keeps
// (insertKey, deleteKey, changeKey, importEntries, replaceEntry, and a
// control record saved with new counts, each one JournaledChange), and the
// state machine that keeps it.
//
//  1. All before any: the operation reads what it needs and collects all
//     its writes in its change before a byte of the files changes. Its
//     reads see the change (a key change's deletion walks the tree as its
//     insertion leaves it). Each record is written once.
//  2. At every instant, inside any one write too, the files hold the
//     dictionary before the change, or after it, or (from step 3 to step 5)
//     a whole journal that belongs to them: no file shorter than the
//     journal found it, each byte of each record it names its old byte or
//     its new one (a write cut short leaves some of each), and whatever lies
//     beyond a file's old end the change's own.
//  3. The journal first: the files' lengths, and for each record the change
//     writes within them its old and its new contents, under a checksum.
//     The journal is synced and then the folder, before any record it
//     covers is written: else a power cut could leave changed records and
//     no journal, or a journal without its name, to put them back.
//  4. Then the writes: the new entries and nodes beyond the old ends (an
//     import's entries' disk space taken first, so that a full disk refuses
//     them before one is written), then the records in use.
//  5. The three files are synced, then the journal is removed: the removal
//     is the instant the change is made, and the records must be on the
//     disk before the one thing that could undo them goes.
//  6. The folder is synced: brought back by a power cut, the journal would
//     put back a change that the user saw made.
//  7. A stop, at each stage:
//     - while the journal is written: the files are as they were, and the
//       next opening removes the journal, which is not whole, unused;
//     - from the journal whole to its removal: the next openIndex (of
//       vocabolo or vocabolo-import) puts back every record it names, cuts
//       each file back to its old length, syncs the files, then removes the
//       journal (brought back by a power cut, it would be put back the same
//       way again, so that removal needs no sync of its own);
//     - after the removal: the change is made.
//     What putting a journal back leaves is one function of the journal
//     (journalOutcome, store/journal_outcome.h). The programs that only
//     read (vocabolo-check, vocabolo-export) see the dictionary as the next
//     opening will leave it, and write nothing (store/finished_view.h). A
//     journal that does not belong to the files is refused (code 51) and
//     left for the user (store/opening_check.h).
//  8. A step the handler skips: the change is put back from its journal at
//     once, and the operation returns false with nothing of it standing.
//     Should the putting back fail too, the index does nothing else until
//     it is done, at its next operation or the next opening. A failure that
//     ends the program puts the change back on the way out, as far as it
//     can; the next opening does the rest.
//  9. The change lock is held from before the journal is made until the
//     folder is synced after its removal, and while a change is put back or
//     finished at opening, so that readers beside the writer never read a
//     change half made. Only the wait for it before the journal is made may
//     be given up (the program's ChangeWaiter decides): nothing of the
//     change is written then, and the operation returns as for a skipped
//     step. A putting back or a finishing waits until it has the lock.
//
// The states (ChangeJournal::State), and what moves the journal between
// them; a state says what is on the disk, so no step asks the file system
// whether the journal is there:
//
//   Clear   --make: the wait for the readers given up (9)-------> Clear
//   Clear   --make: the journal created------------------------> Writing
//   Writing --the journal whole and synced (3)------------------> Whole
//   Whole   --the records written, the files synced, the
//             journal removed (4, 5)----------------------------> Clear
//   Writing --a step skipped: the journal removed unused (8)----> Clear
//   Writing --a step skipped, and its removal too (8)-----------> Left
//   Whole   --a step skipped: the change put back (8)-----------> Clear
//   Whole   --a step skipped, and a step of the putting back----> Left
//   Left    --put back before the next operation (8)------------> Clear or Left
//   Writing, Whole --a failure that ends the program: put back
//             on the way out, as far as it can be (8)-----------> Clear or Left
//   any     --the files closed: the journal is the next
//             opening's------------------------------------------> Clear
//   Clear   --the opening finishes a journal a stop left (7)----> Clear
#include "store/change_journal.h"

#include <string>
#include <vector>

#include "platform/run_time_error.h"
#include "store/journaled_change.h"
#include "store/store_locations.h"
#include "store/zero_bytes.h"

namespace vocabolo {

namespace {

std::uint64_t recordStart(JournalFile file, std::int32_t n) {
  return static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(journalRecordLength(file));
}

// The change lock held while it is alive: taken by take(), which waits for
// the readers inside a step.
class ChangeHold {
 public:
  explicit ChangeHold(ChangeLock* lock) : lock_(lock) {}
  ~ChangeHold() {
    if (held_) lock_->endChange();
  }
  ChangeHold(const ChangeHold&) = delete;
  ChangeHold& operator=(const ChangeHold&) = delete;
  // False when the wait was given up (only a change not begun may be).
  bool take(bool mayGiveUp = false) {
    if (lock_ == nullptr || held_) return true;
    if (!lock_->beginChange(mayGiveUp)) return false;
    held_ = true;
    return true;
  }

 private:
  ChangeLock* lock_;
  bool held_ = false;
};

}  // namespace

bool ChangeJournal::make(const JournaledChange& change) {
  try {
    return makeNow(change);
  } catch (const ProgramEnd&) {
    // A failure that ends the program (a full disk) leaves the change put
    // back as far as it can be on the way out (8); what is not, the next
    // opening puts back.
    try {
      if (state_ != State::Clear) {
        ChangeHold hold(lock_);
        hold.take();
        dropJournal();
      }
    } catch (const std::exception&) {
      state_ = State::Left;
    }
    throw;
  }
}

bool ChangeJournal::makeNow(const JournaledChange& change) {
  FileSystem& fileSystem = files_.fileSystem();
  // Readers wait while the change is made, and it waits for them (9): as
  // long as its program lets it, which may give it up before it begins.
  ChangeHold hold(lock_);
  givenUp_ = false;
  const bool journaled = trap_.step(loc::kWriteJournal, [&] {
    givenUp_ = !hold.take(true);
    if (!givenUp_) writeJournal(change);
  });
  if (givenUp_) return false;
  if (!journaled) {
    // Nothing else is written. Should the journal stay, whole or not, putting
    // it back changes nothing.
    if (state_ == State::Writing) {
      trap_.attempt(loc::kClearJournal, [&] {
        fileSystem.remove(kJournalFileName);
        state_ = State::Clear;
      });
    }
    if (state_ != State::Clear) state_ = State::Left;
    return false;
  }
  const bool made = makeWrites(change) && trap_.step(loc::kClearJournal, [&] {
    // The change's records on the disk before the journal that would put
    // them back goes: from then on the change is made (5).
    files_.sync();
    fileSystem.remove(kJournalFileName);
    state_ = State::Clear;
  });
  if (!made) {
    putBack();
    return false;
  }
  trap_.attempt(loc::kClearJournal, [&] {
    // The journal's removal on the disk too: brought back by a power cut, it
    // would put back a change that the user saw made (6).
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
    while (count < run.count() && inUse(run.file, run.first + count)) ++count;
    return count;
  };
  std::uint32_t count = 0;
  for (const JournalWrite& write : change.writes_) count += inUse(write.file, write.record) ? 1 : 0;
  for (const JournaledChange::Run& run : change.runs_) {
    count += static_cast<std::uint32_t>(runInUse(run));
  }

  std::unique_ptr<RandomFile> file = fileSystem.createEmpty(kJournalFileName);
  state_ = State::Writing;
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
  // power cut could leave changed records and nothing to put them back (3).
  file->sync();
  // And its name, which syncing the file does not make sure of.
  fileSystem.syncDirectory();
  state_ = State::Whole;
}

bool ChangeJournal::makeWrites(const JournaledChange& change) {
  // The new records beyond the old ends first, then the records in use (4).
  for (const JournaledChange::Run& run : change.runs_) {
    const bool made = trap_.step(run.location, [&] {
      if (run.file == JournalFile::Entry) {
        // The new entries' disk space taken at once: a full disk refuses
        // them here, before a single one is written.
        files_.reserveEntries(run.first - 1 + run.count());
      }
      files_.write(run.file, run.first, run.records);
    });
    if (!made) return false;
  }
  const std::vector<JournalWrite>& writes = change.writes_;
  std::vector<RecordImage> images;
  images.reserve(writes.size());
  for (const JournalWrite& write : writes)
    images.push_back({write.file, write.record, write.bytes});
  for (std::size_t i = 0; i < images.size();) {
    std::size_t next = i;
    if (!trap_.step(writes[i].location, [&] { next = writeRun(images, i); })) return false;
    i = next;
  }
  return true;
}

bool ChangeJournal::putBack() {
  ChangeHold hold(lock_);
  const bool done = trap_.step(loc::kClearJournal, [&] {
    hold.take();
    dropJournal();
  });
  if (!done) state_ = State::Left;
  return done;
}

void ChangeJournal::dropJournal() {
  FileSystem& fileSystem = files_.fileSystem();
  // A journal that is not whole went with a change that wrote nothing else.
  if (const std::optional<Journal> journal = journalOnDisk(fileSystem)) undo(*journal);
  fileSystem.remove(kJournalFileName);
  state_ = State::Clear;
}

void ChangeJournal::finishInterruptedChange(const OpeningCheck& check) {
  // The files are open, those missing made: they are there for the readers,
  // who no longer wait for them.
  if (lock_ != nullptr) lock_->filesMade();
  state_ = State::Clear;
  if (check.journal == OpeningCheck::Journal::None) return;
  ChangeHold hold(lock_);
  hold.take();
  if (check.journal == OpeningCheck::Journal::ToFinish) undo(check.finish);
  // Brought back by a power cut, the journal would be finished the same way
  // again: its removal needs no sync of its own (7).
  files_.fileSystem().remove(kJournalFileName);
}

void ChangeJournal::undo(const Journal& journal) {
  const JournalOutcome outcome = journalOutcome(journal);
  for (std::size_t i = 0; i < outcome.records.size();) i = writeRun(outcome.records, i);
  for (int f = 0; f < kJournalFiles; ++f) {
    files_.truncate(static_cast<JournalFile>(f), outcome.lengths[static_cast<std::size_t>(f)]);
  }
  // The records put back on the disk before the journal that puts them back
  // goes.
  files_.sync();
  files_.reload();
}

std::size_t ChangeJournal::writeRun(std::span<const RecordImage> records, std::size_t from) {
  const RecordImage& head = records[from];
  const auto length = static_cast<std::size_t>(journalRecordLength(head.file));
  // A run of at most a megabyte: few system calls, and little memory.
  const std::size_t most = head.file == JournalFile::Control ? 1 : (1 << 20) / length;
  std::size_t end = from + 1;
  while (end < records.size() && end - from < most && records[end].file == head.file &&
         records[end].record == head.record + static_cast<std::int32_t>(end - from)) {
    ++end;
  }
  std::string run;
  run.reserve((end - from) * length);
  for (std::size_t i = from; i < end; ++i) {
    // A record shorter than its length (a blanked entry) is zero bytes.
    run += records[i].bytes.substr(0, length);
    run.resize((i - from + 1) * length, '\0');
  }
  files_.write(head.file, head.record, run);
  return end;
}

}  // namespace vocabolo

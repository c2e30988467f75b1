// One change of the dictionary, made whole or not at all, and the journal
// that every change goes through (the order of its steps, and why each sync
// is where it is, are the numbered promise in store/key_index.h).
//
// A JournaledChange is filled by the operation that makes it: the records
// it writes, each once (a later write of a record replaces the earlier one
// in its place). Reads made while it is filled look at it first, so that the
// tree code reading a node it has already changed sees the new node; a key
// change is one change filled by an insertion and then a deletion. Nothing
// reaches the files until commit(): the journal written and synced, the
// writes made, the files synced, the journal removed; or, when a step fails
// and the handler skips it, the change put back from its journal.
//
// The ChangeJournal lives as long as the index: it makes each change, puts
// back at once a change whose step was skipped (and, should that fail too,
// before anything else is done), and at the opening finishes the change a
// stop left behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/trap.h"
#include "store/index_files.h"
#include "store/opening_check.h"
#include "store/write_journal.h"

namespace vocabolo {

class JournaledChange;

class ChangeJournal {
 public:
  ChangeJournal(Trap& trap, IndexFiles& files) : trap_(trap), files_(files) {}

  // Held around each change, and around each putting back or finishing of
  // one, so that readers beside the writer never read a change half made.
  // None: no reader is kept out.
  void setChangeLock(ChangeLock* lock) { lock_ = lock; }

  // True when no change is left half made: one whose step was skipped is
  // put back first. False while that cannot be done: its journal stays,
  // and the caller does nothing else.
  bool settled() { return !left_ || putBack(); }
  // A change whose step was skipped is not put back yet.
  bool hasUnfinishedChange() const { return left_; }
  // The files are closed: a change left half made stays in its journal,
  // for the next opening.
  void forgetUnfinishedChange() { left_ = false; }

  // At opening, under the change lock: the change a stop left is put back
  // (or, for an earlier version's journal, its writes made), the files
  // synced, and the journal removed; a journal that is not whole is removed
  // unused.
  void finishInterruptedChange(const OpeningCheck& check);

 private:
  friend class JournaledChange;
  // The change made (true), or nothing of it standing; a failure that ends
  // the program puts it back on the way out.
  bool make(const JournaledChange& change);
  bool makeNow(const JournaledChange& change);
  // The journal of the change, on the disk with its name before it returns.
  void writeJournal(const JournaledChange& change);
  // The change's writes, each in its step; false when one was skipped.
  bool makeWrites(const JournaledChange& change);
  // Puts back the change whose journal is left, and removes the journal;
  // false when a step was skipped and it is still there.
  bool putBack();
  // The records a journal names as they were, the files at their old
  // lengths, on the disk.
  void undo(const Journal& journal);
  // Writes writes[from] (its old contents when `old`), and those right after
  // it that go to the records that follow it in the same file, up to a
  // megabyte, in one write; returns where the run ends. Thousands of records
  // cost a few system calls, not one each.
  std::size_t applyRun(const std::vector<JournalWrite>& writes, std::size_t from, bool old);

  Trap& trap_;
  IndexFiles& files_;
  ChangeLock* lock_ = nullptr;  // not owned
  bool left_ = false;           // a change neither made nor put back
};

class JournaledChange {
 public:
  explicit JournaledChange(ChangeJournal& journal) : journal_(journal) {}
  JournaledChange(const JournaledChange&) = delete;
  JournaledChange& operator=(const JournaledChange&) = delete;

  // Record n of `file` as the change leaves it, written at `location` (the
  // step's location code). A record written before keeps its place among
  // the writes, with these bytes; a shorter one (a blanked entry) is zero
  // bytes to its end.
  void write(JournalFile file, std::int32_t n, std::string bytes, int location);
  // Whole records from `first` on, written in one piece (before the single
  // writes) straight from `records`, which must outlive the change: an
  // import's entries and its new nodes. An entry record among them that
  // held nothing is kept in the journal without its new contents.
  void writeRecords(JournalFile file, std::int32_t first, std::string_view records, int location);

  // What the change leaves in record n of `file`, when it writes it. Asked
  // at every node a walk visits, most often of a change still empty.
  std::optional<std::string_view> find(JournalFile file, std::int32_t n) const {
    if (empty_) return std::nullopt;
    return findWritten(file, n);
  }
  // The highest record of `file` a single write goes to; 0 when none.
  std::int32_t lastWritten(JournalFile file) const;

  // Makes the change; false when a step was skipped and nothing of it
  // stands (what was written is put back, now or before the next change).
  bool commit() { return journal_.make(*this); }

 private:
  friend class ChangeJournal;
  struct Run {
    JournalFile file;
    std::int32_t first;
    std::string_view records;
    int location;
  };

  std::optional<std::string_view> findWritten(JournalFile file, std::int32_t n) const;
  // Where record n's write stands in writes_; writes_.size() when none does.
  std::size_t positionOf(JournalFile file, std::int32_t n) const;
  static std::uint32_t place(JournalFile file, std::int32_t n) {
    return static_cast<std::uint32_t>(file) << 16 | static_cast<std::uint32_t>(n);
  }

  ChangeJournal& journal_;
  std::vector<JournalWrite> writes_;
  // Where each record's write stands in writes_, once there are more than a
  // few: an import relinks thousands of old nodes.
  std::unordered_map<std::uint32_t, std::size_t> positions_;
  std::vector<Run> runs_;
  bool empty_ = true;  // no write yet
};

}  // namespace vocabolo

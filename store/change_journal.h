// The ChangeJournal: how every change of the dictionary reaches the files
// through the journal "VOCABOLO.JNL" (store/journal_format.h), made whole or
// not at all. The numbered promise it keeps, what a stop leaves at each
// instant, and its states are set out at the top of
// store/change_journal.cpp, beside the code that keeps them.
//
// It lives as long as the index: it makes each change an operation fills
// (store/journaled_change.h), puts back at once a change whose step was
// skipped (and, should that fail too, before anything else is done), and
// at the opening finishes the change a stop left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/change_lock.h"
#include "platform/trap.h"
#include "store/index_files.h"
#include "store/journal_format.h"
#include "store/journal_outcome.h"
#include "store/opening_check.h"

namespace vocabolo {

class JournaledChange;

class ChangeJournal {
 public:
  // Where the journal of this index stands.
  enum class State {
    // No journal of this index on the disk: the files hold the last change
    // made. (A journal a stop left is the opening's, until it finishes it.)
    Clear,
    // The journal created and being written, not yet whole and on the disk:
    // no record of the files is written.
    Writing,
    // The journal whole and on the disk, name and all: the change's records
    // are being written, and it can be put back from here on.
    Whole,
    // A change neither made nor put back, since a step of its putting back
    // (or of its journal's removal) was skipped: its journal is on the disk,
    // whole or not, and is put back before anything else is done.
    Left,
  };

  ChangeJournal(Trap& trap, IndexFiles& files) : trap_(trap), files_(files) {}

  // Held around each change, and around each putting back or finishing of
  // one, so that readers beside the writer never read a change half made.
  // None: no reader is kept out.
  void setChangeLock(ChangeLock* lock) { lock_ = lock; }

  // True when no change is left half made: one whose step was skipped is
  // put back first. False while that cannot be done: its journal stays,
  // and the caller does nothing else.
  bool settled() { return state_ == State::Clear || putBack(); }
  // A change whose step was skipped is not put back yet.
  bool hasUnfinishedChange() const { return state_ != State::Clear; }
  // The last change was not made because its wait for the readers was
  // given up; nothing of it was written.
  bool changeGivenUp() const { return givenUp_; }
  // The files are closed: a change left half made stays in its journal,
  // for the next opening.
  void forgetUnfinishedChange() { state_ = State::Clear; }

  // At opening, once the files are open: readers who waited for them to be
  // made are let in; then, under the change lock, the change a stop left is
  // put back, the files synced, and the journal removed; a journal that is
  // not whole is removed unused.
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
  // Puts back the change whose journal is on the disk, and removes the
  // journal; false when a step was skipped and it is still there.
  bool putBack();
  // Puts back and removes the journal on the disk, the change lock held.
  void dropJournal();
  // What the journal leaves, on the disk: the records it names as they
  // were, the files at their old lengths.
  void undo(const Journal& journal);
  // Writes records[from], and those right after it that go to the records
  // that follow it in the same file, up to a megabyte, in one write;
  // returns where the run ends. Thousands of records cost a few system
  // calls, not one each.
  std::size_t writeRun(std::span<const RecordImage> records, std::size_t from);

  Trap& trap_;
  IndexFiles& files_;
  ChangeLock* lock_ = nullptr;  // not owned
  State state_ = State::Clear;
  bool givenUp_ = false;
};

}  // namespace vocabolo

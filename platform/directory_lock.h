// The locks of a dictionary, the system's advisory locks, so that no lock
// file is left behind and each goes with its process however that ends.
//
// One writer at a time: a vocabolo (or vocabolo-import) takes the session
// lock (flock) before anything is read or written and holds it until the
// program ends. It never waits for another writer: a lock that one holds is
// refused at once, and the refusal names that process.
//
// Readers beside it: vocabolo-check, vocabolo-export and a dry run of
// vocabolo-import take no session lock, but the change lock, shared, while
// they read. The writer takes the change lock for itself only around each
// change it makes (every journaled change, and the finishing of one a stop
// left), so a reader reads no change half made: it waits for one to end, a
// few seconds at most, then is refused, naming the writer. A change waits
// for the readers in its turn, as long as its program's ChangeWaiter allows.
//
// Writers get their turn: a change that waits closes a gate that every
// reader passes on its way to the change lock, so that the readers reading
// finish and no new one begins until the change is made (SQLite's pending
// byte does the same). The gate and the change lock are byte-range locks
// (F_OFD_*) of the locked file, far beyond its end, waited for in the
// kernel; on Linux they and the session lock never meet.
//
// Both belong to the files, not to the folder that names them: they are
// taken on the one file the caller names, after following links, so that
// any two paths to the same files (folders of links to one set, hard links)
// share them. While that file is not there yet, the session lock is taken on
// the directory it will be made in (where a link there points), and moved to
// the file once the file is made; whoever takes the file's lock also asks
// for that directory's for a moment, so that a writer which started before
// the file was made is not missed. A reader that finds no file holds that
// directory's lock, shared, while it reads, so that no dictionary is made
// under it; one that started before waits for the writer making it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/change_lock.h"

namespace vocabolo {

class DirectoryLock : public ChangeLock {
 public:
  // Exclusive: a writer's session lock. Shared: a reader's change lock.
  enum class Mode { Exclusive, Shared };
  // Told once when a reader has waited a moment for a change to end
  // ("waiting for vocabolo (pid 4242) to end a change").
  using WaitNote = std::function<void(const std::string& what)>;
  static constexpr std::chrono::milliseconds kReaderWait{5000};
  static constexpr std::chrono::milliseconds kChangeWait{10000};

  // The locks of `file` in `directory`.
  DirectoryLock(const std::string& directory, std::string file, Mode mode = Mode::Exclusive,
                WaitNote note = {}, std::chrono::milliseconds wait = kReaderWait);
  ~DirectoryLock() override;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // A writer: another holds the dictionary. A reader: a change did not end
  // in time. A lock that the system cannot give for another reason (a file
  // system without locks) is not refused: the program then works without
  // one.
  bool refused() const { return refused_; }
  bool held() const { return !refused_; }
  // The writer's process id, 0 when it cannot be told.
  int holder() const { return holder_; }
  // "the dictionary in /home/ann/words is in use by vocabolo (pid 4242)",
  // the same words from every writer; for a reader "... is being changed by
  // vocabolo-import (pid 4242)".
  std::string refusal() const;
  // A reader lets go of the change lock once it has read what it needs.
  void release();

  // A writer's change lock, taken around each change; the calls nest.
  bool beginChange(bool mayGiveUp) override;
  void endChange() override;
  // The session lock moves from the directory to the file made in it.
  void filesMade() override;
  void setWaiter(ChangeWaiter* waiter) override { waiter_ = waiter; }
  // How long a change waits for the readers when no waiter says otherwise
  // (kChangeWait unless told).
  void setChangeWait(std::chrono::milliseconds wait) { changeWait_ = wait; }

 private:
  enum class Taken { Held, Refused, Unavailable };
  void takeAsReader(const std::string& directory, const WaitNote& note,
                    std::chrono::milliseconds wait);
  void takeAsWriter(const std::string& directory);
  // Takes the session lock on `fd`; on a refusal notes who holds it.
  // Readers holding it shared for a moment are waited for.
  Taken take(int fd);
  // Takes `byte` of the locked file for this writer, waiting as the waiter
  // says; false when it gave up.
  bool takeForChange(off_t byte, bool mayGiveUp);
  // Notes the writer that holds the session lock, for the messages.
  void findWriter();

  Mode mode_;
  int fd_ = -1;        // the session lock's (a writer's)
  int changeFd_ = -1;  // the locked file's, for the gate and the change lock
  int homeFd_ = -1;    // a reader's, of the directory without the file
  int changeDepth_ = 0;
  bool refused_ = false;
  bool onDirectory_ = false;  // the session lock is on the directory
  int holder_ = 0;
  std::string holderName_;
  std::string directory_;  // absolute
  std::string file_;       // the locked file's name in it
  ChangeWaiter* waiter_ = nullptr;
  std::chrono::milliseconds changeWait_ = kChangeWait;
};

}  // namespace vocabolo

// One vocabolo at a time on a dictionary: a lock taken before anything is
// read or written and held until the program ends. It never waits: a lock
// that another process holds is refused at once, and the refusal names that
// process. It is the system's advisory lock (flock), so no lock file is left
// behind, and it goes with the process however that ends. Readers that only
// look (vocabolo-check) take it shared, which any number may hold at once
// but not while a vocabolo holds it, nor a vocabolo while they do.
//
// The lock belongs to the dictionary's files, not to the folder that names
// them: it is taken on the entry file itself, after following links, so
// that any two paths to the same files (folders of links to one set, hard
// links) share one lock. While there is no entry file yet, it is taken on
// the directory the file will be made in (where a link there points); and
// whoever takes the file's lock also asks for that directory's for a moment,
// so that a vocabolo which started before the file was made is not missed.
#pragma once

#include <string>

namespace vocabolo {

// The file whose lock is the dictionary's: its entry file.
inline constexpr const char* kLockedFileName = "VOCABOLO.DAT";

class DirectoryLock {
 public:
  enum class Mode { Exclusive, Shared };

  explicit DirectoryLock(const std::string& directory, Mode mode = Mode::Exclusive);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Another process holds the dictionary. A lock that the system cannot
  // give for another reason (a file system without locks) is not refused:
  // the program then works without one.
  bool refused() const { return refused_; }
  bool held() const { return fd_ >= 0 && !refused_; }
  // The holder's process id, 0 when it cannot be told.
  int holder() const { return holder_; }
  // "the dictionary in /home/ann/words is in use by another vocabolo (pid 4242)";
  // for a shared lock "... is in use by vocabolo (pid 4242)".
  std::string refusal() const;

 private:
  enum class Taken { Held, Refused, Unavailable };
  // Takes the lock on `fd`; on a refusal notes who holds it.
  Taken take(int fd);

  Mode mode_;
  int fd_ = -1;
  bool refused_ = false;
  int holder_ = 0;
  std::string holderName_;
  std::string directory_;  // absolute
};

}  // namespace vocabolo

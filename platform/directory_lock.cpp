#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_home.h"
#include "platform/lock_holders.h"
#include "platform/lock_wait.h"

namespace vocabolo {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The byte of the locked file whose lock is the change lock: far beyond the
// end of any file of records, so no other use of the file meets it.
constexpr off_t kChangeLockByte = off_t{1} << 40;
// The gate, the byte after it: readers pass it, a waiting change closes it.
constexpr off_t kGateByte = kChangeLockByte + 1;
// After how long a reader is told that it waits.
constexpr milliseconds kNoteAfter{200};

// A descriptor of the locked file when it is a regular file, else -1.
int openLockedFile(const std::string& path, int access = O_RDONLY) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  const int fd = ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int openDirectory(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The waiter of a change that no one else waits for: it waits up to the
// lock's change wait.
class FixedChangeWait : public ChangeWaiter {
 public:
  explicit FixedChangeWait(milliseconds wait) : wait_(wait) {}
  std::optional<milliseconds> keepWaiting(milliseconds waited, bool,
                                          const std::function<std::string()>&) override {
    if (waited < wait_) return wait_ - waited;
    return std::nullopt;
  }

 private:
  milliseconds wait_;
};

}  // namespace

DirectoryLock::DirectoryLock(const std::string& directory, std::string file, Mode mode,
                             WaitNote note, milliseconds wait)
    : mode_(mode), file_(std::move(file)) {
  directory_ = realPath(directory);
  if (mode == Mode::Shared) {
    takeAsReader(directory, note, wait);
  } else {
    takeAsWriter(directory);
  }
}

void DirectoryLock::takeAsReader(const std::string& directory, const WaitNote& note,
                                 milliseconds wait) {
  const auto start = steady_clock::now();
  const auto deadline = start + wait;
  bool told = false;
  // A wait for a lock until a deadline, told once after a moment.
  const auto waitAsReader = [&](const auto& take) {
    RangeLock taken = take(std::min(deadline, start + kNoteAfter));
    if (taken == RangeLock::Busy && !told && steady_clock::now() < deadline) {
      told = true;
      if (note) {
        findWriter();
        note("waiting for " + holderText({holder_, holderName_}) + " to end a change");
      }
      taken = take(deadline);
    }
    if (taken == RangeLock::Busy) {
      refused_ = true;
      findWriter();
    }
    return taken;
  };

  const std::string path = directory + "/" + file_;
  changeFd_ = openLockedFile(path);
  if (changeFd_ < 0) {
    // No file: nothing to read, unless a writer makes it meanwhile. Its
    // directory held shared keeps one from starting; one that started before
    // holds it already, and is waited for.
    homeFd_ = openDirectory(folderHolding(directory, file_));
    if (homeFd_ < 0) return;
    const RangeLock home = waitAsReader(
        [&](steady_clock::time_point until) { return waitForFlock(homeFd_, LOCK_SH, until); });
    if (home != RangeLock::Held) closeFd(homeFd_);
    if (refused_) return;
    changeFd_ = openLockedFile(path);
    // Still none: the directory is held while the reader reads.
    if (changeFd_ < 0) return;
    // Made meanwhile: its change lock, as for any file.
    closeFd(homeFd_);
  }
  for (const off_t byte : {kGateByte, kChangeLockByte}) {
    const RangeLock taken = waitAsReader([&](steady_clock::time_point until) {
      return waitForRangeLock(changeFd_, F_RDLCK, byte, until);
    });
    if (taken != RangeLock::Held) {
      closeFd(changeFd_);
      return;
    }
  }
  // Through the gate, which stays open behind this reader for the next.
  releaseRangeLock(changeFd_, kGateByte);
}

void DirectoryLock::takeAsWriter(const std::string& directory) {
  // Close-on-exec everywhere: the sort program that the report starts must
  // not hold the lock.
  fd_ = openLockedFile(directory + "/" + file_);
  if (fd_ >= 0) {
    const Taken taken = take(fd_);
    if (taken == Taken::Refused) return;
    if (taken == Taken::Unavailable) closeFd(fd_);
  }
  int home = openDirectory(folderHolding(directory, file_));
  if (home < 0) return;
  if (fd_ < 0) {
    // No file yet: the lock is on the directory it will be made in.
    fd_ = home;
    onDirectory_ = true;
    if (take(fd_) == Taken::Unavailable) {
      closeFd(fd_);
      onDirectory_ = false;
    }
    return;
  }
  // The file is held; one who started before it was made holds its directory.
  const Taken before = take(home);
  if (before == Taken::Held) ::flock(home, LOCK_UN);
  closeFd(home);
  if (before == Taken::Refused) closeFd(fd_);  // and its lock with it
}

DirectoryLock::Taken DirectoryLock::take(int fd) {
  RangeLock taken = waitForFlock(fd, LOCK_EX, steady_clock::now());
  struct stat status {};
  LockHolder holder;
  if (taken == RangeLock::Busy && ::fstat(fd, &status) == 0) {
    holder = flockHolder(status);
    // Readers of a directory whose file is not made yet hold it a moment.
    if (holder.pid != 0 && !holder.writes) {
      taken = waitForFlock(fd, LOCK_EX, steady_clock::now() + kReaderWait);
      if (taken == RangeLock::Busy) holder = flockHolder(status);
    }
  }
  if (taken == RangeLock::Held) return Taken::Held;
  if (taken == RangeLock::Unavailable) return Taken::Unavailable;
  refused_ = true;
  holder_ = holder.pid;
  holderName_ = holder.name;
  return Taken::Refused;
}

void DirectoryLock::findWriter() {
  struct stat status {};
  const std::string locked = directory_ + "/" + file_;
  LockHolder writer;
  if (::stat(locked.c_str(), &status) == 0) writer = flockHolder(status);
  // One that started before the file was made holds its directory.
  if (!writer.writes && ::stat(folderHolding(directory_, file_).c_str(), &status) == 0) {
    writer = flockHolder(status);
  }
  if (!writer.writes) writer = {};
  holder_ = writer.pid;
  holderName_ = writer.name;
}

void DirectoryLock::release() {
  if (mode_ != Mode::Shared) return;
  closeFd(changeFd_);  // and the change lock with it
  closeFd(homeFd_);
}

void DirectoryLock::filesMade() {
  if (mode_ != Mode::Exclusive || !onDirectory_) return;
  // From the directory to the file, waiting for no one but a writer that
  // is refused as it looks at the directory.
  int file = openLockedFile(directory_ + "/" + file_);
  if (file < 0) return;
  if (waitForFlock(file, LOCK_EX, steady_clock::now() + kReaderWait) != RangeLock::Held) {
    closeFd(file);
    return;
  }
  closeFd(fd_);  // and the directory's lock with it
  fd_ = file;
  onDirectory_ = false;
}

bool DirectoryLock::beginChange(bool mayGiveUp) {
  if (mode_ != Mode::Exclusive || changeDepth_++ > 0) return true;
  filesMade();
  // Opened for writing, which a write lock needs, once the file is there:
  // before it is, no reader can be reading it.
  if (changeFd_ < 0) changeFd_ = openLockedFile(directory_ + "/" + file_, O_RDWR);
  if (changeFd_ < 0) return true;
  bool held = false;
  try {
    held = takeForChange(kGateByte, mayGiveUp) && takeForChange(kChangeLockByte, mayGiveUp);
  } catch (...) {
    releaseRangeLock(changeFd_, kGateByte);
    changeDepth_ = 0;
    throw;
  }
  if (held) return true;
  releaseRangeLock(changeFd_, kGateByte);
  changeDepth_ = 0;
  return false;
}

bool DirectoryLock::takeForChange(off_t byte, bool mayGiveUp) {
  RangeLock taken = tryRangeLock(changeFd_, F_WRLCK, byte);
  if (taken != RangeLock::Busy) return true;
  const auto start = steady_clock::now();
  struct stat status {};
  ::fstat(changeFd_, &status);
  const auto reader = [&] { return holderText(rangeReader(status, kChangeLockByte)); };
  FixedChangeWait fixed(changeWait_);
  ChangeWaiter& waiter = waiter_ != nullptr ? *waiter_ : fixed;
  struct Ended {
    ChangeWaiter& waiter;
    ~Ended() { waiter.waitEnded(); }
  } ended{waiter};
  for (;;) {
    const auto waited = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
    std::optional<milliseconds> more = waiter.keepWaiting(waited, mayGiveUp, reader);
    if (!more) {
      if (mayGiveUp) return false;
      more = changeWait_;
    }
    taken = waitForRangeLock(changeFd_, F_WRLCK, byte, steady_clock::now() + *more);
    if (taken != RangeLock::Busy) return true;
  }
}

void DirectoryLock::endChange() {
  if (mode_ != Mode::Exclusive || changeDepth_ == 0 || --changeDepth_ > 0) return;
  if (changeFd_ < 0) return;
  releaseRangeLock(changeFd_, kChangeLockByte);
  releaseRangeLock(changeFd_, kGateByte);
}

DirectoryLock::~DirectoryLock() {
  closeFd(fd_);
  closeFd(changeFd_);
  closeFd(homeFd_);
}

std::string DirectoryLock::refusal() const {
  return "the dictionary in " + directory_ +
         (mode_ == Mode::Exclusive ? " is in use by " : " is being changed by ") +
         holderText({holder_, holderName_});
}

}  // namespace vocabolo

#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/run_time_error.h"

namespace vocabolo {

namespace {

constexpr int kMostLinksFollowed = 40;
// The byte of the locked file whose lock is the change lock: far beyond the
// end of any file of records, so no other use of the file meets it.
constexpr off_t kChangeLockByte = off_t{1} << 40;
// How often a wait for the change lock tries again, and after how long a
// reader is told that it waits.
constexpr std::chrono::milliseconds kRetry{5};
constexpr std::chrono::milliseconds kNoteAfter{200};

// The process holding a flock on the file with this device and inode, as
// /proc/locks lists it: "1: FLOCK  ADVISORY  WRITE 4242 fd:01:1234 0 EOF".
int flockHolder(const struct stat& status) {
  std::ifstream locks("/proc/locks");
  std::ostringstream wanted;
  wanted << std::hex;
  wanted.width(2);
  wanted.fill('0');
  wanted << major(status.st_dev) << ':';
  wanted.width(2);
  wanted << minor(status.st_dev) << ':' << std::dec << status.st_ino;
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, advisory, access, pid, file;
    if (!(fields >> number >> kind)) continue;
    if (kind == "->") fields >> kind;  // a waiter, listed under the holder
    if (!(fields >> advisory >> access >> pid >> file)) continue;
    if (kind == "FLOCK" && file == wanted.str()) return std::atoi(pid.c_str());
  }
  return 0;
}

std::string processName(int pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string parentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The directory that holds `name` of `directory`, or will hold it: where the
// links standing in its place lead, even to a file not made yet.
std::string homeOf(const std::string& directory, const std::string& name) {
  std::string path = directory + "/" + name;
  for (int i = 0; i < kMostLinksFollowed; ++i) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0) break;
    const std::string to(target, static_cast<std::size_t>(length));
    path = to.front() == '/' ? to : parentOf(path) + "/" + to;
  }
  return realPath(parentOf(path));
}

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

enum class ChangeTaken { Held, Busy, Unavailable };

// One try at the change lock: F_RDLCK (a reader's) or F_WRLCK (a writer's),
// or F_UNLCK to let go.
ChangeTaken tryChangeLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = kChangeLockByte;
  lock.l_len = 1;
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EACCES ? ChangeTaken::Busy : ChangeTaken::Unavailable;
  }
  return ChangeTaken::Held;
}

// Tries until the lock is had or `wait` is over; `waiting` is called once
// when the wait has gone on a moment.
ChangeTaken waitForChangeLock(int fd, short type, std::chrono::milliseconds wait,
                              const std::function<void()>& waiting) {
  const auto start = std::chrono::steady_clock::now();
  bool told = false;
  for (;;) {
    const ChangeTaken taken = tryChangeLock(fd, type);
    if (taken != ChangeTaken::Busy) return taken;
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited >= wait) return ChangeTaken::Busy;
    if (!told && waited >= kNoteAfter && waiting) {
      told = true;
      waiting();
    }
    std::this_thread::sleep_for(kRetry);
  }
}

}  // namespace

DirectoryLock::DirectoryLock(const std::string& directory, std::string file, Mode mode,
                             WaitNote note, std::chrono::milliseconds wait)
    : mode_(mode), file_(std::move(file)) {
  directory_ = realPath(directory);
  if (mode == Mode::Shared) {
    // Nothing to read until the file is made.
    changeFd_ = openLockedFile(directory + "/" + file_);
    if (changeFd_ < 0) return;
    const auto waiting = [&] {
      if (!note) return;
      findWriter();
      const std::string who = holderName_.empty() ? "another program" : holderName_;
      note("waiting for " + who +
           (holder_ != 0 ? " (pid " + std::to_string(holder_) + ")" : std::string()) +
           " to end a change");
    };
    const ChangeTaken taken = waitForChangeLock(changeFd_, F_RDLCK, wait, waiting);
    if (taken == ChangeTaken::Held) return;
    refused_ = taken == ChangeTaken::Busy;
    if (refused_) findWriter();
    ::close(changeFd_);
    changeFd_ = -1;
    return;
  }
  // Close-on-exec everywhere: the sort program that the report starts must
  // not hold the lock.
  fd_ = openLockedFile(directory + "/" + file_);
  if (fd_ >= 0) {
    const Taken taken = take(fd_);
    if (taken == Taken::Refused) return;
    if (taken == Taken::Unavailable) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  const int home = ::open(homeOf(directory, file_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home < 0) return;
  if (fd_ < 0) {
    // No file yet: the lock is on the directory it will be made in.
    fd_ = home;
    if (take(fd_) == Taken::Unavailable) {
      ::close(fd_);
      fd_ = -1;
    }
    return;
  }
  // The file is held; one who started before it was made holds its directory.
  const Taken before = take(home);
  if (before == Taken::Held) ::flock(home, LOCK_UN);
  ::close(home);
  if (before == Taken::Refused) {
    ::close(fd_);  // and its lock with it
    fd_ = -1;
  }
}

DirectoryLock::Taken DirectoryLock::take(int fd) {
  const int operation = LOCK_EX | LOCK_NB;
  while (::flock(fd, operation) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return Taken::Unavailable;
    refused_ = true;
    struct stat status {};
    if (::fstat(fd, &status) == 0) holder_ = flockHolder(status);
    if (holder_ != 0) holderName_ = processName(holder_);
    return Taken::Refused;
  }
  return Taken::Held;
}

void DirectoryLock::findWriter() {
  struct stat status {};
  const std::string locked = directory_ + "/" + file_;
  holder_ = ::stat(locked.c_str(), &status) == 0 ? flockHolder(status) : 0;
  // One that started before the file was made holds its directory.
  if (holder_ == 0 && ::stat(homeOf(directory_, file_).c_str(), &status) == 0) {
    holder_ = flockHolder(status);
  }
  holderName_ = holder_ != 0 ? processName(holder_) : std::string();
}

void DirectoryLock::release() {
  if (mode_ != Mode::Shared || changeFd_ < 0) return;
  ::close(changeFd_);  // and the change lock with it
  changeFd_ = -1;
}

void DirectoryLock::beginChange() {
  if (mode_ != Mode::Exclusive || changeDepth_++ > 0) return;
  // Opened for writing, which a write lock needs, once the file is there:
  // before it is, no reader can be reading it.
  if (changeFd_ < 0) changeFd_ = openLockedFile(directory_ + "/" + file_, O_RDWR);
  if (changeFd_ < 0) return;
  const ChangeTaken taken = waitForChangeLock(changeFd_, F_WRLCK, changeWait_, {});
  if (taken == ChangeTaken::Busy) {
    changeDepth_ = 0;
    throw RunTimeError(err::kPermissionDenied, "the dictionary in " + directory_ +
                                                   " was being read for longer than " +
                                                   std::to_string(changeWait_.count() / 1000) +
                                                   " seconds; nothing was changed");
  }
  if (taken == ChangeTaken::Unavailable) {
    ::close(changeFd_);
    changeFd_ = -1;
  }
}

void DirectoryLock::endChange() {
  if (mode_ != Mode::Exclusive || changeDepth_ == 0 || --changeDepth_ > 0) return;
  if (changeFd_ >= 0) tryChangeLock(changeFd_, F_UNLCK);
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
  if (changeFd_ >= 0) ::close(changeFd_);
}

std::string DirectoryLock::refusal() const {
  const std::string who = holderName_.empty() ? "another program" : holderName_;
  std::string text = "the dictionary in " + directory_ +
                     (mode_ == Mode::Exclusive ? " is in use by " : " is being changed by ") + who;
  if (holder_ != 0) text += " (pid " + std::to_string(holder_) + ")";
  return text;
}

}  // namespace vocabolo

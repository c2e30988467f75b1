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

namespace vocabolo {

namespace {

constexpr int kMostLinksFollowed = 40;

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

// A descriptor of the entry file when it is a regular file, else -1.
int openEntryFile(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

DirectoryLock::DirectoryLock(const std::string& directory, Mode mode) : mode_(mode) {
  directory_ = realPath(directory);
  // Close-on-exec everywhere: the sort program that the report starts must
  // not hold the lock.
  fd_ = openEntryFile(directory + "/" + kLockedFileName);
  if (fd_ >= 0) {
    const Taken taken = take(fd_);
    if (taken == Taken::Refused) return;
    if (taken == Taken::Unavailable) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  const int home =
      ::open(homeOf(directory, kLockedFileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (home < 0) return;
  if (fd_ < 0) {
    // No entry file yet: the lock is on the directory it will be made in.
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
  const int operation = (mode_ == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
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

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string DirectoryLock::refusal() const {
  std::string who = holderName_.empty() ? "another program" : holderName_;
  if (holderName_ == "vocabolo" && mode_ == Mode::Exclusive) who = "another vocabolo";
  std::string text = "the dictionary in " + directory_ + " is in use by " + who;
  if (holder_ != 0) text += " (pid " + std::to_string(holder_) + ")";
  return text;
}

}  // namespace vocabolo

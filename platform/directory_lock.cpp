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

}  // namespace

DirectoryLock::DirectoryLock(const std::string& directory, Mode mode) : mode_(mode) {
  char resolved[PATH_MAX];
  directory_ = ::realpath(directory.c_str(), resolved) != nullptr ? resolved : directory;
  // Close-on-exec: the sort program that the report starts must not hold it.
  fd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  while (::flock(fd_, operation) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      refused_ = true;
      struct stat status {};
      if (::fstat(fd_, &status) == 0) holder_ = flockHolder(status);
      if (holder_ != 0) holderName_ = processName(holder_);
      return;
    }
    ::close(fd_);  // no lock to be had here: go on without one
    fd_ = -1;
    return;
  }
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

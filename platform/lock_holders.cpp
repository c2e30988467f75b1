/*
 * Finds a lock's holder by matching text from /proc. The file's device and inode become the id
 * that lock lines carry; flockHolder looks for it in the single list /proc/locks, while
 * rangeReader goes through the fdinfo entries of one process after another, and both split the
 * lines with readLockLine. The answer is a snapshot: the holder may have let go by the time it is
 * shown.
 */
#include "platform/lock_holders.h"

#include <dirent.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace vocabolo {

namespace {

// The file as /proc names it in a lock's line: "fd:01:1234".
std::string fileId(const struct stat& file) {
  // The id is compared as text, so its form must agree exactly: major and minor in hex padded to
  // two digits, the inode in decimal. Major 8, minor 17, inode 4660 gives "08:11:4660". The width
  // lasts for one insertion only and is set again for the minor.
  std::ostringstream id;
  id << std::hex;
  id.width(2);
  id.fill('0');
  id << major(file.st_dev) << ':';
  id.width(2);
  id << minor(file.st_dev) << ':' << std::dec << file.st_ino;
  return id.str();
}

std::string processName(int pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// A lock's line past its number: "FLOCK ADVISORY WRITE 4242 fd:01:1234 0 EOF".
struct LockLine {
  std::string kind, access, pid, file, start;
};

// False for a waiter's line ("-> FLOCK ..."), which holds nothing yet.
bool readLockLine(std::istringstream& fields, LockLine& line) {
  std::string number, advisory;
  if (!(fields >> number >> line.kind) || line.kind == "->") return false;
  return static_cast<bool>(fields >> advisory >> line.access >> line.pid >> line.file >>
                           line.start);
}

std::vector<int> processes() {
  std::vector<int> pids;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return pids;
  while (const dirent* entry = ::readdir(proc)) {
    // Names that do not begin with a number, such as "self" or "..", give 0 and are dropped.
    const int pid = std::atoi(entry->d_name);
    if (pid > 0) pids.push_back(pid);
  }
  ::closedir(proc);
  return pids;
}

// Whether one of the descriptors of `pid` holds the lock asked for.
bool holdsRange(int pid, const std::string& id, const std::string& byte) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/fdinfo";
  DIR* fds = ::opendir(folder.c_str());
  if (fds == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(fds)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream info(folder + "/" + entry->d_name);
    std::string text;
    while (!found && std::getline(info, text)) {
      if (!text.starts_with("lock:")) continue;
      // Past the "lock:" prefix the fields are those of a /proc/locks line. Its pid field is not
      // used: the folder already tells the process.
      std::istringstream fields(text.substr(5));
      LockLine line;
      found = readLockLine(fields, line) && line.kind == "OFDLCK" && line.access == "READ" &&
              line.file == id && line.start == byte;
    }
    if (found) break;
  }
  ::closedir(fds);
  return found;
}

LockHolder holder(int pid, bool writes) {
  return {pid, processName(pid), writes};
}

}  // namespace

LockHolder flockHolder(const struct stat& file) {
  std::ifstream locks("/proc/locks");
  const std::string id = fileId(file);
  std::string text;
  while (std::getline(locks, text)) {
    std::istringstream fields(text);
    LockLine line;
    if (readLockLine(fields, line) && line.kind == "FLOCK" && line.file == id) {
      return holder(std::atoi(line.pid.c_str()), line.access == "WRITE");
    }
  }
  return {};
}

LockHolder rangeReader(const struct stat& file, long long byte) {
  const std::string id = fileId(file);
  const std::string start = std::to_string(byte);
  for (const int pid : processes()) {
    if (pid != ::getpid() && holdsRange(pid, id, start)) return holder(pid, false);
  }
  return {};
}

// A holder whose name could not be read still gets its number: "another program (pid 4242)".
std::string holderText(const LockHolder& holder) {
  const std::string who = holder.name.empty() ? "another program" : holder.name;
  return holder.pid == 0 ? who : who + " (pid " + std::to_string(holder.pid) + ")";
}

}  // namespace vocabolo

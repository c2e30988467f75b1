/*
 * Finds a file's lock by scanning /proc/locks, where the kernel names a file by device and inode
 * rather than by path. The wait repeats that scan, yielding the processor between rounds, and asks
 * orElse only after a scan without a match.
 */
#include "tests/support/lock_lines.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace vocabolo::testing {

bool lockListed(const std::string& path, const LockLine& wanted) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return false;
  char id[64];
  // The kernel's own form: device numbers in hex, the inode in decimal, as in fe:00:1234.
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(file.st_dev), minor(file.st_dev),
                static_cast<unsigned long long>(file.st_ino));
  std::ifstream locks("/proc/locks");
  std::string text;
  while (std::getline(locks, text)) {
    std::istringstream fields(text);
    std::string number, kind, advisory, access, pid, on, start;
    fields >> number >> kind;
    const bool waiting = kind == "->";
    if (waiting) fields >> kind;
    if (!(fields >> advisory >> access >> pid >> on >> start)) continue;
    if (kind != wanted.kind || access != wanted.access || waiting != wanted.waiting || on != id) {
      continue;
    }
    // A negative wanted.start matches any first byte.
    if (wanted.start < 0 || start == std::to_string(wanted.start)) return true;
  }
  return false;
}

void waitForLock(const std::string& path, const LockLine& line,
                 const std::function<bool()>& orElse) {
  while (!lockListed(path, line) && !(orElse && orElse())) std::this_thread::yield();
}

}  // namespace vocabolo::testing

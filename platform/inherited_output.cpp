/*
 * Compares the device and inode that fstat gives for the descriptor with a stat of each path in
 * turn; the first match wins, and a path that cannot be examined is skipped.
 */
#include "platform/inherited_output.h"

#include <sys/stat.h>

#include "platform/same_file.h"

namespace vocabolo {

std::optional<std::string> descriptorInto(int fd, const std::vector<std::string>& paths) {
  struct stat open {};
  if (::fstat(fd, &open) != 0) return std::nullopt;
  for (const std::string& path : paths) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) continue;
    if (sameFile(file, open)) return path;
  }
  return std::nullopt;
}

}  // namespace vocabolo

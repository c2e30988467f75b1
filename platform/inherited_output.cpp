#include "platform/inherited_output.h"

#include <sys/stat.h>

namespace vocabolo {

std::optional<std::string> descriptorInto(int fd, const std::vector<std::string>& paths) {
  struct stat open {};
  if (::fstat(fd, &open) != 0) return std::nullopt;
  for (const std::string& path : paths) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) continue;
    if (file.st_dev == open.st_dev && file.st_ino == open.st_ino) return path;
  }
  return std::nullopt;
}

}  // namespace vocabolo

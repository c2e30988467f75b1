// Whether two file statuses are of one file, whatever names lead to it.
#pragma once

#include <sys/stat.h>

namespace vocabolo {

inline bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace vocabolo

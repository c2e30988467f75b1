/*
 * One folder serves the whole process: the static is made on the first call, and later calls empty
 * it again.
 */
#include "fuzz/work_directory.h"

#include <filesystem>
#include <system_error>

namespace vocabolo::fuzz {

testing::TempDir& freshWorkDirectory() {
  static testing::TempDir dir;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path(), ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
  return dir;
}

}  // namespace vocabolo::fuzz

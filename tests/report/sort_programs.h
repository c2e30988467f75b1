// Sort programs for the report's tests: a runner that finds "zsort" and, when
// the report starts it, does what the test asks in the current directory:
// sort with the real zsort code in-process, write a list of the test's
// choosing, or fail to start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/coding.h"
#include "platform/program_runner.h"
#include "platform/run_time_error.h"
#include "zsort/zsort_program.h"

namespace vocabolo::testing {

class FakeSortProgram : public ProgramRunner {
 public:
  explicit FakeSortProgram(std::function<void()> action, bool there = true)
      : action_(std::move(action)), there_(there) {}

  std::optional<std::string> findCompanion(const std::string& name) override {
    ++lookups;
    if (findFailure != 0) throw RunTimeError(findFailure, "looking for " + name);
    if (!there_ || name != "zsort") return std::nullopt;
    return "/companions/zsort";
  }
  void run(const std::string& path) override {
    runs.push_back(path);
    action_();
  }

  int findFailure = 0;  // the error code looking for the program fails with
  int lookups = 0;
  std::vector<std::string> runs;

 private:
  std::function<void()> action_;
  bool there_;
};

// The zsort library on the job the report wrote; a refusal fails the test.
inline FakeSortProgram realSort() {
  return FakeSortProgram([] {
    PosixFileSystem files;
    std::ostringstream errors;
    if (runZsort(files, errors) != 0) throw std::runtime_error(errors.str());
  });
}

// Leaves `positions` as the sorted list, whatever the job says.
inline FakeSortProgram listOf(std::vector<std::int16_t> positions) {
  return FakeSortProgram([positions] {
    std::string bytes;
    for (std::int16_t p : positions) appendInt16(bytes, p);
    std::ofstream("SRTDLIST.FW3", std::ios::binary) << bytes;
  });
}

// The names of the dictionary's files among the open file descriptors of
// this process: none while zsort runs.
inline std::vector<std::string> openDictionaryFiles() {
  std::vector<std::string> open;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(fd.path(), error).filename().string();
    if (!error && target.starts_with("VOCABOLO.")) open.push_back(target);
  }
  return open;
}

}  // namespace vocabolo::testing

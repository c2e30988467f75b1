// The fuzz targets' inputs as tests, in the ordinary build: every input that
// once made a target fail (tests/fuzz/fixtures/<target>/), every seed
// (fuzz/seeds/<target>/) and every kept input that libFuzzer found
// (fuzz/corpus/<target>/) must now go through its target clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/harnesses.h"

namespace vocabolo::fuzz {
namespace {

using Run = Finding (*)(const std::uint8_t*, std::size_t);

std::vector<std::filesystem::path> inputsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> inputs;
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
    if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
      inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// Runs every input of the target's fixtures, seeds and kept corpus; returns
// how many there were.
std::size_t runAll(const char* target, Run run) {
  std::size_t count = 0;
  for (const auto& folder : {std::filesystem::path(VOCABOLO_TEST_FIXTURES) / target,
                             std::filesystem::path(VOCABOLO_FUZZ_SEEDS) / target,
                             std::filesystem::path(VOCABOLO_FUZZ_CORPORA) / target}) {
    for (const std::filesystem::path& input : inputsIn(folder)) {
      std::ifstream in(input, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const Finding found = run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      EXPECT_FALSE(found) << input << ": " << found.value_or("");
      ++count;
    }
  }
  return count;
}

TEST(FuzzInputs, Keys) {
  EXPECT_GT(runAll("keys", runKeys), 0u);
}
TEST(FuzzInputs, StartUpFiles) {
  EXPECT_GT(runAll("files", runStartUpFiles), 0u);
}
TEST(FuzzInputs, Tools) {
  EXPECT_GT(runAll("tools", runTools), 0u);
}

}  // namespace
}  // namespace vocabolo::fuzz

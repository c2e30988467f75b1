// A text fixture of a test folder (tests/<folder>/fixtures/), line by line.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace vocabolo::testing {

// VOCABOLO_TEST_FIXTURES is the folder's fixtures directory, set by the build.
inline std::vector<std::string> fixtureRows(const std::string& name) {
  std::ifstream in(std::string(VOCABOLO_TEST_FIXTURES) + "/" + name);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

}  // namespace vocabolo::testing

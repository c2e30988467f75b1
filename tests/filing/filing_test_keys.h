// Key scripts for the filing screens, and reading the dictionary's files
// byte by byte, for the filing scenarios.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/coding.h"
#include "tests/support/scenario.h"

namespace vocabolo::testing {

// A and Enter at the main menu, then the nine fields, each ended by Enter
// (a field not given is left empty).
inline std::string addKeys(const EntryTexts& fields) {
  std::string keys = "a\r";
  for (std::size_t i = 0; i < 9; ++i) keys += (i < fields.size() ? fields[i] : "") + "\r";
  return keys;
}

// G and Enter, the key, Enter.
inline std::string getKeys(const std::string& key) {
  return "g\r" + key + "\r";
}

inline std::int16_t int16At(const std::string& bytes, std::size_t offset) {
  return decodeInt16(bytes.data() + offset);
}

struct Control {
  int root, nodesUsed, activeCount;
};

inline Control controlOf(const TempDir& dir) {
  const std::string bytes = dir.read("VOCABOLO.MAP");
  return {int16At(bytes, 0), int16At(bytes, 2), int16At(bytes, 4)};
}

struct Node {
  int left, right;
  std::string key;
  char status;
};

inline Node nodeOf(const TempDir& dir, int n) {
  const std::string bytes =
      dir.read("VOCABOLO.ISI").substr(static_cast<std::size_t>(n - 1) * 25, 25);
  return {int16At(bytes, 0), int16At(bytes, 2), bytes.substr(4, 20), bytes[24]};
}

inline std::string recordOf(const TempDir& dir, int n) {
  return dir.read("VOCABOLO.DAT").substr(static_cast<std::size_t>(n - 1) * 468, 468);
}

inline std::string pad(const std::string& text, std::size_t width) {
  std::string padded = text;
  padded.resize(width, ' ');
  return padded;
}

}  // namespace vocabolo::testing

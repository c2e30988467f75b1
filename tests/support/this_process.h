// This test program's own name, as the kernel gives it (/proc/self/comm):
// the name a lock's refusal gives for the program that holds the lock.
#pragma once

#include <fstream>
#include <string>

namespace vocabolo::testing {

inline std::string thisProcessName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

}  // namespace vocabolo::testing

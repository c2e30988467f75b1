// A fresh, empty working directory for one test: the program's files live in
// the current directory, so the test moves into it and back out afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace vocabolo::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The whole contents of a file in the directory ("" when it is missing).
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& bytes) const;
  bool exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace vocabolo::testing

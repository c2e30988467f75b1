// A file layer that never changes a file: what the companion programs use
// when they only read a dictionary (vocabolo-export, vocabolo-import
// --dry-run). Files are opened for reading only, so that the store's own
// code can read them and any write it tried would fail; creating, removing
// and renaming are refused (permission denied).
#pragma once

#include "platform/file_system.h"

namespace vocabolo {

class ReadOnlyFileSystem : public FileSystem {
 public:
  explicit ReadOnlyFileSystem(FileSystem& real) : real_(real) {}

  // A missing file is error 53, never created.
  std::unique_ptr<RandomFile> openOrCreate(const std::string& name) override;
  std::unique_ptr<RandomFile> openForReading(const std::string& name) override;
  std::unique_ptr<RandomFile> createEmpty(const std::string& name) override;
  bool exists(const std::string& name) override { return real_.exists(name); }
  FileStatus status(const std::string& name) override { return real_.status(name); }
  void remove(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;

 private:
  FileSystem& real_;
};

}  // namespace vocabolo

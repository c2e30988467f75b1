// A regular file opened for reading, closed when it goes. zsort reads its job
// file and the entry file through it; every failure is a SortFailure whose
// message names the file ("cannot read VOCABOLO.DAT: No such file or
// directory"). A directory, a device or a pipe is refused on opening, so a
// wrong name can never leave zsort waiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vocabolo {

class InputFile {
 public:
  explicit InputFile(const std::string& name);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The file's length when it was opened.
  std::uint64_t size() const { return size_; }
  // Reads up to `count` bytes into `out`; fewer only at the end of the file.
  std::size_t read(char* out, std::size_t count);

 private:
  [[noreturn]] void fail(int error) const;

  std::string name_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace vocabolo

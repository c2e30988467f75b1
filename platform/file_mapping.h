// A file's first bytes mapped into memory for reading: a pass over a large
// file then costs neither a copy of every byte into a buffer nor a call per
// chunk, and touches only the bytes it looks at.
//
// The pages are read in when the mapping is made, so that a read error is
// known then: the mapping is not made, and the caller reads as it would
// without one. The mapping sees what is written to the file afterwards. A
// file cut shorter by someone else while it is mapped would make a read of
// a lost page a bus error: while a mapping lives, a bus error inside one
// puts a page of zero bytes in place of the lost page, so that those bytes
// read as zero bytes, as reads past a file's end do. Any other bus error
// goes on to the handler that was there before (the terminal's crash
// handler, say).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace vocabolo {

class FileMapping {
 public:
  // The first `length` bytes of the open file `fd`, or null when they cannot
  // be mapped or read in (the file is then read as before).
  static std::unique_ptr<FileMapping> map(int fd, std::uint64_t length);
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  std::string_view bytes() const { return {data_, length_}; }

 private:
  FileMapping(const char* data, std::size_t length, int slot)
      : data_(data), length_(length), slot_(slot) {}

  const char* data_;
  std::size_t length_;
  int slot_;  // in the table the bus error handler looks in
};

}  // namespace vocabolo

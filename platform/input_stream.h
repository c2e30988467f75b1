// A file read front to back as it comes: a word list, from a regular file, a
// FIFO, a terminal or another device, or standard input. The opening cannot
// block: a FIFO is opened at once and then waited on until a writer comes,
// for as long as it takes (a signal's handler may end the program
// meanwhile). A writer that comes and goes without a byte leaves it empty.
// A directory is refused. Reads wait for what is to come, on a descriptor
// left non-blocking too. Every failure is the RunTimeError of its errno
// (platform/run_time_error.h), naming the file.
//
// The program's own files, which are regular files only, are read through
// FileSystem instead.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace vocabolo {

class InputStream {
 public:
  // Standard input, named `name` in messages.
  static InputStream standardInput(const std::string& name = "standard input");
  // Opens `name`; `waiting` is called once when a FIFO has had no writer
  // for half a second, so that the user can be told.
  explicit InputStream(const std::string& name, const std::function<void()>& waiting = {});
  ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Reads up to `size` bytes into `out`; 0 at the end.
  std::size_t read(char* out, std::size_t size);
  // A pipe, a FIFO or a socket: its writer may stop at any byte.
  bool isPipe() const;

 private:
  InputStream(int fd, std::string name) : name_(std::move(name)), fd_(fd), owned_(false) {}
  void waitForWriter(const std::function<void()>& waiting);

  std::string name_;
  int fd_ = -1;
  bool owned_ = true;
};

}  // namespace vocabolo

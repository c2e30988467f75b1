// Where vocabolo-export's list goes, named by --output, and how the bytes
// are put there:
//
// - a regular file, or a name where nothing stands yet: replaced whole
//   (platform/file_replacement.h), so that a failure or a stop at any point
//   leaves the old file, or no file, never half of the new one. A file
//   replaced keeps its permissions (and, for root, its owner). A symbolic
//   link is followed: the file it leads to is replaced, or made when it
//   leads nowhere yet, and the link stays.
// - a FIFO, a terminal or another character device (/dev/null): written as
//   a stream, in the order the bytes come; opening a FIFO waits for its
//   reader. A write that fails (/dev/full) is a failure.
// - the file that standard output already writes (--output=/dev/stdout with
//   standard output redirected to a file): it is standard output.
//
// Refused before anything is written: a directory, a block device, a
// socket, and any name that leads to one of the guarded files (the
// dictionary's own, through links and hard links too: the same device and
// inode), or that would make one of them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/file_system.h"

namespace vocabolo {

class ListDestination {
 public:
  enum class Kind { ReplacedFile, Stream, StandardOutput };

  // Where `path` leads; throws std::runtime_error, naming it, for what no
  // list may be written to. `guarded` are names of files in `folder` (or paths from it). A file
  // is replaced through `files`.
  ListDestination(FileSystem& files, const std::filesystem::path& path,
                  const std::filesystem::path& folder, const std::vector<std::string>& guarded);
  ~ListDestination();
  ListDestination(const ListDestination&) = delete;
  ListDestination& operator=(const ListDestination&) = delete;

  Kind kind() const { return kind_; }
  // Opens it for writing: the file's replacement, or the stream (not for
  // StandardOutput, which the caller writes).
  void open();
  void write(std::string_view bytes);
  // Puts a replaced file in place; a stream has nothing more to do.
  void finish();

 private:
  FileSystem& files_;
  std::filesystem::path shown_;   // as the user named it, for messages
  std::filesystem::path target_;  // what is written or replaced, links followed
  Kind kind_ = Kind::ReplacedFile;
  std::optional<FileReplacement> replacement_;
  int fd_ = -1;  // the stream's
};

}  // namespace vocabolo

// The program's access to the files of the current directory (a name may
// also lead elsewhere: "lists/out.tsv", "/tmp/out.tsv"). Every call either
// succeeds or throws the RunTimeError of the failure (errno mapped in one
// table), so callers never look at return codes. Tests wrap a FileSystem to
// fail the n-th write or stop the program after it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/run_time_error.h"

namespace vocabolo {

// An open file read and written at byte offsets.
class RandomFile {
 public:
  virtual ~RandomFile() = default;
  // Reads up to `size` bytes at `offset` into `out`; returns how many were
  // there (fewer at the end of the file).
  virtual std::size_t readAt(std::uint64_t offset, char* out, std::size_t size) = 0;
  // Writes every byte of `data` at `offset`, extending the file as needed.
  virtual void writeAt(std::uint64_t offset, std::string_view data) = 0;
  virtual std::uint64_t length() = 0;
  // Makes the file at least `length` bytes long, the new bytes zero, the
  // disk space for them taken now: a full disk fails here, and leaves the
  // file as it was, rather than at a later write into them. By default the
  // zero bytes are written.
  virtual void extend(std::uint64_t length);
  // Cuts the file to `length` bytes; a file no longer than that is left as
  // it is.
  virtual void truncate(std::uint64_t length) = 0;
  // Forces what was written to the disk.
  virtual void sync() = 0;
  virtual const std::string& name() const = 0;
};

// The letters after the last dot of a fresh file's name, which
// createReplacement makes (".words.tsv.k3Xq9a").
inline constexpr std::size_t kFreshLetters = 6;

// What stands under a name, after following symbolic links.
enum class FileKind {
  Missing,
  Regular,
  Directory,
  Fifo,
  CharacterDevice,
  BlockDevice,
  Socket,
  Other
};

struct FileStatus {
  FileKind kind = FileKind::Missing;
  std::uint64_t length = 0;  // of a regular file
};

// Every open below is made so that it cannot block (a FIFO without a writer,
// a device), and only a regular file is taken, after following links:
// anything else is error 75, "VOCABOLO.JNL is a FIFO, not a file", the same
// handling as for a file that cannot be opened.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens for reading and writing; a missing file is created empty.
  virtual std::unique_ptr<RandomFile> openOrCreate(const std::string& name) = 0;
  // Opens for reading only; a missing file is error 53.
  virtual std::unique_ptr<RandomFile> openForReading(const std::string& name) = 0;
  // Creates the file empty and fresh: whatever stood under the name is
  // removed first (a link is removed, never followed), and the new file is
  // made where no file was. For the files the program makes for itself.
  virtual std::unique_ptr<RandomFile> createEmpty(const std::string& name) = 0;
  // Makes a fresh, empty file in the folder of `name`, to take its place
  // (platform/file_replacement.h), under a name of its own that nothing stood
  // under and that begins with a dot (".SRTDLIST.FW3.k3Xq9a"), which the
  // file's name() gives. It gets the permissions of the regular file that
  // `name` leads to (and, for root, its owner and group), or those of a new
  // file when there is none.
  virtual std::unique_ptr<RandomFile> createReplacement(const std::string& name) = 0;
  virtual bool exists(const std::string& name) = 0;
  // What the name stands for; a name that cannot be looked up (a loop of
  // links, a path through a file) is the error of the lookup.
  virtual FileStatus status(const std::string& name) = 0;
  // Deletes the file; a missing file is error 53.
  virtual void remove(const std::string& name) = 0;
  // Puts `from` in the place of `to`, in one step.
  virtual void rename(const std::string& from, const std::string& to) = 0;
  // Forces the entries of `folder` to the disk: the names of files made,
  // renamed and removed there since, which syncing a file does not cover.
  virtual void syncFolder(const std::string& folder) = 0;
  // The current directory's entries.
  void syncDirectory() { syncFolder("."); }
};

// The real file system, names relative to the current directory.
class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<RandomFile> openOrCreate(const std::string& name) override;
  std::unique_ptr<RandomFile> openForReading(const std::string& name) override;
  std::unique_ptr<RandomFile> createEmpty(const std::string& name) override;
  std::unique_ptr<RandomFile> createReplacement(const std::string& name) override;
  bool exists(const std::string& name) override;
  FileStatus status(const std::string& name) override;
  void remove(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;
  void syncFolder(const std::string& folder) override;
};

// Makes a fresh file beside `name` (".NAME." and kFreshLetters letters or
// digits, in its folder) where nothing stood, never through a link, with
// `mode` less the user's mask, and holds it locked while the descriptor is
// open, so that removeLeftReplacements passes it by. Returns the descriptor
// and puts the file's name in `fresh`; -1, with errno, where none can be made.
int openFreshFileBeside(const std::string& name, mode_t mode, std::string& fresh);

// "a FIFO", "a directory", ... for the messages that refuse a name.
const char* fileKindText(FileKind kind);

// Error 75 for a name that stands for something other than a regular file:
// "VOCABOLO.JNL is a FIFO, not a file".
RunTimeError notAFileError(const std::string& name, FileKind kind);

// Reads a whole file, or no more than its first `most` bytes; error 53 when
// it is missing. A file that may be anything is read only as far as its
// format goes: give `most`.
std::string readWholeFile(FileSystem& files, const std::string& name,
                          std::uint64_t most = UINT64_MAX);

// Makes a scratch file afresh (createEmpty), holding `data`: one the program
// makes for itself and needs no more after a stop (the screen under a help
// window, the sort job). It is not forced to the disk, and a stop while it is
// written leaves part of it. A file that must be the old one or the new one,
// whole, is put in place by replaceWholeFile (platform/file_replacement.h).
void writeWholeFile(FileSystem& files, const std::string& name, std::string_view data);

}  // namespace vocabolo

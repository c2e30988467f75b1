#include "wordlists/list_destination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "platform/ascii_case.h"
#include "platform/file_replacement.h"
#include "platform/run_time_error.h"
#include "platform/same_file.h"

namespace vocabolo {

namespace {

// Where a name leads that stands for nothing yet: itself, or the end of the
// links it is (a link that leads nowhere yet), with the folders on the way
// resolved.
std::filesystem::path endOfLinks(std::filesystem::path path) {
  for (int hops = 0;; ++hops) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    // Forty links are followed and one more throws, so that links in a circle cannot keep the loop
    // going.
    if (hops == 40) throwErrno(ELOOP, "following the links of " + path.string());
    const std::filesystem::path target = std::filesystem::read_symlink(path);
    // A relative link counts from the folder the link is in, not from the current directory:
    // "out/list" leading to "new.tsv" gives "out/new.tsv".
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::filesystem::weakly_canonical(path);
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
  // A bare file name has an empty parent path, which stat would not find; "." names the same
  // folder.
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

const char* kindText(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file, a FIFO or a character device";
}

}  // namespace

ListDestination::ListDestination(FileSystem& files, const std::filesystem::path& path,
                                 const std::filesystem::path& folder,
                                 const std::vector<std::string>& guarded)
    : files_(files), shown_(path) {
  const std::string cannot = "cannot write the list to " + shown_.string() + ": ";
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    for (const std::string& name : guarded) {
      struct stat file {};
      if (::stat((folder / name).c_str(), &file) == 0 && sameFile(file, status)) {
        throw std::runtime_error(cannot + "it is " + (folder / name).filename().string() +
                                 ", a file of the dictionary");
      }
    }
    struct stat output {};
    if (S_ISREG(status.st_mode) && ::fstat(STDOUT_FILENO, &output) == 0 &&
        sameFile(output, status)) {
      kind_ = Kind::StandardOutput;
      return;
    }
    if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
      kind_ = Kind::Stream;
      target_ = path;
      return;
    }
    if (!S_ISREG(status.st_mode)) {
      throw std::runtime_error(cannot + "it is " + kindText(status.st_mode));
    }
    // Replaced where the links lead, so that they stay.
    target_ = std::filesystem::canonical(path);
    return;
  }
  if (errno != ENOENT) throwErrno(errno, cannot.substr(0, cannot.size() - 2));
  // Nothing there yet, or a link that leads nowhere yet: the file is made
  // where the links lead, and must not become one of the guarded ones.
  target_ = endOfLinks(path);
  struct stat parent {};
  if (::stat(folderOf(target_).c_str(), &parent) == 0) {
    for (const std::string& name : guarded) {
      // A guarded name may lead to another folder (the journal's).
      const std::filesystem::path file = folder / name;
      struct stat home {};
      if (::stat(folderOf(file).c_str(), &home) == 0 && sameFile(parent, home) &&
          sameIgnoringCase(target_.filename().string(), file.filename().string())) {
        throw std::runtime_error(cannot + "it would be " + file.filename().string() +
                                 ", a file of the dictionary");
      }
    }
  }
}

ListDestination::~ListDestination() {
  // Reached with an open stream when finish was not called, as after a failed write.
  if (fd_ >= 0) ::close(fd_);
}

void ListDestination::open() {
  if (kind_ == Kind::StandardOutput) return;
  if (kind_ == Kind::Stream) {
    // A FIFO's opening waits for its reader, as a shell's redirection does.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throwErrno(errno, "cannot open " + shown_.string());
    return;
  }
  // What an export stopped before it was done left beside the file goes.
  removeLeftReplacements(target_.string());
  replacement_.emplace(files_, target_.string());
}

void ListDestination::write(std::string_view bytes) {
  if (replacement_) {
    replacement_->write(bytes);
    return;
  }
  // write may take fewer bytes than it is given: if 4 of 10 go out, the loop comes back with the
  // other 6.
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      // A signal interrupted the call before anything was written, so the same bytes are tried
      // again.
      if (errno == EINTR) continue;
      throwErrno(errno, "writing " + shown_.string());
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void ListDestination::finish() {
  if (replacement_) {
    replacement_->commit();
    return;
  }
  if (fd_ >= 0) {
    const int closed = ::close(fd_);
    // Cleared before the possible throw, so that the destructor does not close the same number
    // again. A failed close counts as a failed write.
    fd_ = -1;
    if (closed != 0) throwErrno(errno, "writing " + shown_.string());
  }
}

}  // namespace vocabolo

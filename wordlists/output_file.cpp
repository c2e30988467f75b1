#include "wordlists/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vocabolo {

namespace {

[[noreturn]] void fail(const std::string& doing, int error) {
  throw std::runtime_error(doing + ": " + std::strerror(error));
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool sameNameAnyCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The permissions a newly created file gets: read and write for all, less
// the user's mask (mkstemp makes it for the owner alone).
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Where a name leads that stands for nothing yet: itself, or the end of the
// links it is (a link that leads nowhere yet), with the folders on the way
// resolved.
std::filesystem::path endOfLinks(std::filesystem::path path) {
  for (int hops = 0;; ++hops) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    if (hops == 40) fail("following the links of " + path.string(), ELOOP);
    const std::filesystem::path target = std::filesystem::read_symlink(path);
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::filesystem::weakly_canonical(path);
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

const char* kindText(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file, a FIFO or a character device";
}

}  // namespace

ListDestination::ListDestination(const std::filesystem::path& path,
                                 const std::filesystem::path& folder,
                                 const std::vector<std::string>& guarded)
    : shown_(path) {
  const std::string cannot = "cannot write the list to " + shown_.string() + ": ";
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    for (const std::string& name : guarded) {
      struct stat file {};
      if (::stat((folder / name).c_str(), &file) == 0 && sameFile(file, status)) {
        throw std::runtime_error(cannot + "it is " + name + ", a file of the dictionary");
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
    replacing_ = true;
    keptMode_ = status.st_mode & 07777;
    keptOwner_ = status.st_uid;
    keptGroup_ = status.st_gid;
    return;
  }
  if (errno != ENOENT) fail(cannot.substr(0, cannot.size() - 2), errno);
  // Nothing there yet, or a link that leads nowhere yet: the file is made
  // where the links lead, and must not become one of the guarded ones.
  target_ = endOfLinks(path);
  struct stat parent {};
  struct stat home {};
  if (::stat(folderOf(target_).c_str(), &parent) == 0 && ::stat(folder.c_str(), &home) == 0 &&
      sameFile(parent, home)) {
    for (const std::string& name : guarded) {
      if (sameNameAnyCase(target_.filename().string(), name)) {
        throw std::runtime_error(cannot + "it would be " + name + ", a file of the dictionary");
      }
    }
  }
}

ListDestination::~ListDestination() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void ListDestination::open() {
  if (kind_ == Kind::StandardOutput) return;
  if (kind_ == Kind::Stream) {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) fail("cannot open " + shown_.string(), errno);
    return;
  }
  std::string temporary =
      (folderOf(target_) / ("." + target_.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd_ < 0) fail("creating a file beside " + target_.string(), errno);
  temporary_ = temporary;
  if (::fchmod(fd_, replacing_ ? keptMode_ : newFileMode()) != 0) {
    fail("setting the permissions of " + temporary_, errno);
  }
  // Only root can give a file away; anyone else's files stay their own.
  if (replacing_ && ::geteuid() == 0 && ::fchown(fd_, keptOwner_, keptGroup_) != 0) {
    fail("setting the owner of " + temporary_, errno);
  }
}

void ListDestination::write(std::string_view bytes) {
  const std::string& name = kind_ == Kind::Stream ? shown_.string() : temporary_;
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      fail("writing " + name, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void ListDestination::finish() {
  if (kind_ != Kind::ReplacedFile) {
    if (fd_ >= 0 && ::close(fd_) != 0) {
      fd_ = -1;
      fail("writing " + shown_.string(), errno);
    }
    fd_ = -1;
    return;
  }
  if (::fsync(fd_) != 0) fail("writing " + temporary_, errno);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) fail("writing " + temporary_, errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    fail("putting " + target_.string() + " in place", errno);
  }
  temporary_.clear();
  // The new name on the disk too.
  const int directory = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}

}  // namespace vocabolo

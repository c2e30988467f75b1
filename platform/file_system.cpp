#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>

#include "platform/run_time_error.h"

namespace vocabolo {

namespace {

class PosixFile : public RandomFile {
 public:
  PosixFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  // One pread may return less than was asked, so the loop goes on until the buffer is full or a
  // read returns 0, the end of the file. With 10 bytes in the file, offset 8 and size 5, the first
  // read gives 2, the next gives 0, and the result is 2.
  std::size_t readAt(std::uint64_t offset, char* out, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      ssize_t got = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
      if (got < 0) {
        if (errno == EINTR) continue;
        throwErrno(errno, "reading " + name_);
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  void writeAt(std::uint64_t offset, std::string_view data) override {
    // A write that lengthens the file and fails halfway (a full disk, a size
    // limit) is taken back to the old length: a file never ends in part of
    // a record.
    const std::uint64_t before = length();
    std::size_t done = 0;
    while (done < data.size()) {
      ssize_t put =
          ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        const int failure = errno;
        // Only a write reaching past the old length can have lengthened the file. With 100 bytes
        // before and 50 to write at 80, the end is 130, so the file is cut back to 100; a write
        // ending at 100 or below needs no cut.
        if (offset + data.size() > before) {
          [[maybe_unused]] int ignored = ::ftruncate(fd_, static_cast<off_t>(before));
        }
        throwErrno(failure, "writing " + name_);
      }
      done += static_cast<std::size_t>(put);
    }
  }

  void extend(std::uint64_t length) override {
    const std::uint64_t before = this->length();
    if (length <= before) return;
    // posix_fallocate returns its error instead of setting errno, so the result itself is tested
    // and thrown.
    const int failure =
        ::posix_fallocate(fd_, static_cast<off_t>(before), static_cast<off_t>(length - before));
    if (failure == 0) return;
    // A file system that cannot reserve space gets the zero bytes written.
    if (failure == EOPNOTSUPP || failure == EINVAL) {
      RandomFile::extend(length);
      return;
    }
    // A failed reservation may have lengthened the file partway, so the old length is restored
    // before the error is thrown.
    [[maybe_unused]] int ignored = ::ftruncate(fd_, static_cast<off_t>(before));
    throwErrno(failure, "lengthening " + name_);
  }

  void truncate(std::uint64_t length) override {
    // ftruncate would lengthen a shorter file with zero bytes, so a length at or past the end
    // returns here.
    if (length >= this->length()) return;
    while (::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
      if (errno != EINTR) throwErrno(errno, "cutting " + name_ + " short");
    }
  }

  std::uint64_t length() override {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) throwErrno(errno, "reading the length of " + name_);
    return static_cast<std::uint64_t>(status.st_size);
  }

  void sync() override {
    // EINVAL means that the file does not support syncing, and counts as success; other errors are
    // thrown.
    if (::fdatasync(fd_) != 0 && errno != EINVAL) throwErrno(errno, "syncing " + name_);
  }

  const std::string& name() const override { return name_; }

 private:
  int fd_;
  std::string name_;
};

// Symbolic links have no case here: the modes come from stat and fstat, which report what a link
// leads to.
FileKind kindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Directory;
  if (S_ISFIFO(mode)) return FileKind::Fifo;
  if (S_ISCHR(mode)) return FileKind::CharacterDevice;
  if (S_ISBLK(mode)) return FileKind::BlockDevice;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Other;
}

// Takes over `fd` in every outcome: it is closed before a throw or handed to the PosixFile. The
// check is made on the descriptor, so it holds even if the name came to stand for something else
// after an earlier lookup.
std::unique_ptr<RandomFile> takeRegular(int fd, const std::string& name, const std::string& doing) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const int failure = errno;
    ::close(fd);
    throwErrno(failure, doing + " " + name);
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    throw notAFileError(name, kindOf(status.st_mode));
  }
  // Opened without blocking; on a regular file the flag changes nothing,
  // and it is taken off so that no read or write can ever come back early.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<PosixFile>(fd, name);
}

// ".NAME." and six letters or digits, in the folder of `name`.
std::string replacementName(const std::string& name) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
  const std::filesystem::path path(name);
  std::string fresh = "." + path.filename().string() + ".";
  for (std::size_t i = 0; i < kFreshLetters; ++i) fresh += kLetters[letter(random)];
  return path.has_parent_path() ? (path.parent_path() / fresh).string() : fresh;
}

std::unique_ptr<RandomFile> openWith(PosixFileSystem& files, const std::string& name, int flags,
                                     const char* doing) {
  if (name.empty()) throw RunTimeError(err::kBadFileName, std::string(doing) + ": empty name");
  // Refused before it is opened: opening a device or a FIFO is itself an act.
  const FileStatus before = files.status(name);
  // A missing name passes: with O_CREAT the open makes the file, without it the open fails and
  // that error is thrown.
  if (before.kind != FileKind::Missing && before.kind != FileKind::Regular) {
    throw notAFileError(name, before.kind);
  }
  // The name can change between the lookup and this call, so O_NONBLOCK keeps a FIFO from stalling
  // the open, and O_NOCTTY keeps a terminal from becoming the controlling one.
  const int fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int failure = errno;
    if (failure == EISDIR) throw notAFileError(name, FileKind::Directory);
    throwErrno(failure, std::string(doing) + " " + name);
  }
  return takeRegular(fd, name, doing);
}

}  // namespace

const char* fileKindText(FileKind kind) {
  switch (kind) {
    case FileKind::Missing:
      return "missing";
    case FileKind::Regular:
      return "a file";
    case FileKind::Directory:
      return "a directory";
    case FileKind::Fifo:
      return "a FIFO";
    case FileKind::CharacterDevice:
      return "a character device";
    case FileKind::BlockDevice:
      return "a block device";
    case FileKind::Socket:
      return "a socket";
    case FileKind::Other:
      break;
  }
  return "not a file of any known kind";
}

RunTimeError notAFileError(const std::string& name, FileKind kind) {
  return RunTimeError(err::kPathFileAccess, name + " is " + fileKindText(kind) + ", not a file");
}

// Writes zeros in pieces of at most 1 MiB through the virtual writeAt: growing from 0 to 2.5 MiB
// takes writes of 1, 1 and 0.5 MiB. A file already long enough gets no write.
void RandomFile::extend(std::uint64_t length) {
  const std::string zeros(std::size_t{1} << 20, '\0');
  for (std::uint64_t at = this->length(); at < length;) {
    const std::size_t piece =
        static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), length - at));
    writeAt(at, std::string_view(zeros).substr(0, piece));
    at += piece;
  }
}

int openFreshFileBeside(const std::string& name, mode_t mode, std::string& fresh) {
  // A name taken is tried anew.
  for (int tries = 0;; ++tries) {
    fresh = replacementName(name);
    int fd =
        ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    // Held while it is written, so that a program that clears away what a
    // stop left beside the name passes it by. One that came first, to clear
    // it away, keeps it: another name is tried.
    struct stat made {};
    if (fd >= 0 &&
        (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &made) != 0 || made.st_nlink == 0)) {
      ::close(fd);
      fd = -1;
      errno = EEXIST;
    }
    if (fd >= 0 || errno != EEXIST || tries == 100) return fd;
  }
}

std::unique_ptr<RandomFile> PosixFileSystem::openOrCreate(const std::string& name) {
  return openWith(*this, name, O_RDWR | O_CREAT, "opening");
}

std::unique_ptr<RandomFile> PosixFileSystem::openForReading(const std::string& name) {
  return openWith(*this, name, O_RDONLY, "opening");
}

std::unique_ptr<RandomFile> PosixFileSystem::createEmpty(const std::string& name) {
  if (name.empty()) throw RunTimeError(err::kBadFileName, "creating: empty name");
  // Whatever stands under the name goes first: a link planted there is
  // removed, not written through, and the new file is made where none is.
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) {
    const int failure = errno;
    if (failure == EISDIR) throw notAFileError(name, FileKind::Directory);
    throwErrno(failure, "replacing " + name);
  }
  // O_EXCL makes the open fail if something has appeared under the name since the unlink, rather
  // than open it.
  const int fd =
      ::open(name.c_str(),
             O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) throwErrno(errno, "creating " + name);
  return takeRegular(fd, name, "creating");
}

std::unique_ptr<RandomFile> PosixFileSystem::createReplacement(const std::string& name) {
  if (name.empty()) throw RunTimeError(err::kBadFileName, "creating: empty name");
  std::string fresh;
  // With the permissions of a new file (0666 less the user's mask).
  const int fd = openFreshFileBeside(name, 0666, fresh);
  if (fd < 0) throwErrno(errno, "creating a file beside " + name);
  struct stat replaced {};
  if (::stat(name.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)) {
    // Only root can give a file away; anyone else's files stay their own.
    // The owner first: a change of owner may take set-user-ID bits away.
    const bool kept = (::geteuid() != 0 || ::fchown(fd, replaced.st_uid, replaced.st_gid) == 0) &&
                      ::fchmod(fd, replaced.st_mode & 07777) == 0;
    if (!kept) {
      const int failure = errno;
      ::close(fd);
      ::unlink(fresh.c_str());
      throwErrno(failure, "giving " + fresh + " the permissions of " + name);
    }
  }
  return takeRegular(fd, fresh, "creating");
}

// Any failed lookup counts as absent, a link leading nowhere included, whereas status() throws for
// errors other than ENOENT. A directory counts as existing.
bool PosixFileSystem::exists(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0;
}

FileStatus PosixFileSystem::status(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) {
    if (errno == ENOENT) return {};
    throwErrno(errno, "looking up " + name);
  }
  return {kindOf(status.st_mode),
          S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0};
}

void PosixFileSystem::remove(const std::string& name) {
  if (::unlink(name.c_str()) != 0) throwErrno(errno, "deleting " + name);
}

void PosixFileSystem::rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throwErrno(errno, "renaming " + from);
}

// A directory can only be opened for reading, which is enough for fsync.
void PosixFileSystem::syncFolder(const std::string& folder) {
  const std::string shown = folder == "." ? "the current directory" : folder;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throwErrno(errno, "opening " + shown);
  // Some file systems cannot sync a directory (EINVAL): their names are as
  // safe as they get.
  const int failure = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  if (failure != 0) throwErrno(failure, "syncing " + shown);
}

std::string readWholeFile(FileSystem& files, const std::string& name, std::uint64_t most) {
  std::unique_ptr<RandomFile> file = files.openForReading(name);
  std::string data(static_cast<std::size_t>(std::min(file->length(), most)), '\0');
  // The string is cut to what was really read, in case the file became shorter after its length
  // was taken.
  data.resize(file->readAt(0, data.data(), data.size()));
  return data;
}

void writeWholeFile(FileSystem& files, const std::string& name, std::string_view data) {
  std::unique_ptr<RandomFile> file = files.createEmpty(name);
  file->writeAt(0, data);
}

}  // namespace vocabolo

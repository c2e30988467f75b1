#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/run_time_error.h"

namespace vocabolo {

namespace {

class PosixFile : public RandomFile {
 public:
  PosixFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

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
    const int failure =
        ::posix_fallocate(fd_, static_cast<off_t>(before), static_cast<off_t>(length - before));
    if (failure == 0) return;
    // A file system that cannot reserve space gets the zero bytes written.
    if (failure == EOPNOTSUPP || failure == EINVAL) {
      RandomFile::extend(length);
      return;
    }
    [[maybe_unused]] int ignored = ::ftruncate(fd_, static_cast<off_t>(before));
    throwErrno(failure, "lengthening " + name_);
  }

  std::uint64_t length() override {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) throwErrno(errno, "reading the length of " + name_);
    return static_cast<std::uint64_t>(status.st_size);
  }

  void sync() override {
    if (::fdatasync(fd_) != 0 && errno != EINVAL) throwErrno(errno, "syncing " + name_);
  }

  const std::string& name() const override { return name_; }

 private:
  int fd_;
  std::string name_;
};

std::unique_ptr<RandomFile> openWith(const std::string& name, int flags, const char* doing) {
  if (name.empty()) throw RunTimeError(err::kBadFileName, std::string(doing) + ": empty name");
  int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) throwErrno(errno, std::string(doing) + " " + name);
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    throw RunTimeError(err::kPathFileAccess, name + " is a directory");
  }
  return std::make_unique<PosixFile>(fd, name);
}

}  // namespace

void RandomFile::extend(std::uint64_t length) {
  const std::string zeros(std::size_t{1} << 20, '\0');
  for (std::uint64_t at = this->length(); at < length;) {
    const std::size_t piece =
        static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), length - at));
    writeAt(at, std::string_view(zeros).substr(0, piece));
    at += piece;
  }
}

std::unique_ptr<RandomFile> PosixFileSystem::openOrCreate(const std::string& name) {
  return openWith(name, O_RDWR | O_CREAT, "opening");
}

std::unique_ptr<RandomFile> PosixFileSystem::openForReading(const std::string& name) {
  return openWith(name, O_RDONLY, "opening");
}

std::unique_ptr<RandomFile> PosixFileSystem::createEmpty(const std::string& name) {
  return openWith(name, O_RDWR | O_CREAT | O_TRUNC, "creating");
}

bool PosixFileSystem::exists(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0;
}

void PosixFileSystem::remove(const std::string& name) {
  if (::unlink(name.c_str()) != 0) throwErrno(errno, "deleting " + name);
}

void PosixFileSystem::rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throwErrno(errno, "renaming " + from);
}

std::string readWholeFile(FileSystem& files, const std::string& name) {
  std::unique_ptr<RandomFile> file = files.openForReading(name);
  std::string data(file->length(), '\0');
  data.resize(file->readAt(0, data.data(), data.size()));
  return data;
}

void writeWholeFile(FileSystem& files, const std::string& name, std::string_view data) {
  std::unique_ptr<RandomFile> file = files.createEmpty(name);
  file->writeAt(0, data);
}

}  // namespace vocabolo

/*
 * Opens a file, accepts it only if fstat shows a regular one, and reads on until the buffer is
 * full or the file ends.
 */
#include "zsort/input_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zsort/sort_job.h"

namespace vocabolo {

InputFile::InputFile(const std::string& name) : name_(name) {
  // O_NONBLOCK makes opening a pipe with no writer return at once, so the check below gets to
  // refuse it.
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) fail(errno);
  struct stat status {};
  const int error = ::fstat(fd_, &status) != 0 ? errno : 0;
  // The destructor does not run when a constructor throws, so the descriptor is closed here.
  if (error != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    if (error != 0) fail(error);
    throw SortFailure("cannot read " + printable(name_) + ": not a regular file");
  }
  size_ = static_cast<std::uint64_t>(status.st_size);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::read(char* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd_, out + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void InputFile::fail(int error) const {
  throw SortFailure("cannot read " + printable(name_) + ": " + std::strerror(error));
}

}  // namespace vocabolo

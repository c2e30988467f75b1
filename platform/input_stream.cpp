/*
 * Turns a path or standard input into a descriptor whose reads wait for data. A named file is
 * opened non-blocking, checked with fstat, waited on if it is a FIFO, and only then switched to
 * blocking. The destructor closes the descriptors opened here, but leaves standard input open.
 */
#include "platform/input_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/run_time_error.h"

namespace vocabolo {

InputStream InputStream::standardInput(const std::string& name) {
  return InputStream(STDIN_FILENO, name);
}

InputStream::InputStream(const std::string& name, const std::function<void()>& waiting)
    : name_(name) {
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) throwErrno(errno, "cannot open " + name);
  struct stat status {};
  if (::fstat(fd_, &status) != 0) {
    // Kept before close, which may change errno. The constructor closes the descriptor itself
    // ahead of each throw, since no destructor runs for an object whose constructor has thrown.
    const int failure = errno;
    ::close(fd_);
    throwErrno(failure, "cannot read " + name);
  }
  if (S_ISDIR(status.st_mode)) {
    ::close(fd_);
    throw notAFileError(name, FileKind::Directory);
  }
  if (S_ISFIFO(status.st_mode)) waitForWriter(waiting);
  // Reading then waits for the list as it comes.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

InputStream::~InputStream() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

bool InputStream::isPipe() const {
  struct stat status {};
  return ::fstat(fd_, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

std::size_t InputStream::read(char* out, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd_, out, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Standard input left non-blocking by whoever made it.
      pollfd wait{fd_, POLLIN, 0};
      ::poll(&wait, 1, -1);
    } else if (errno != EINTR) {
      throwErrno(errno, "cannot read " + name_);
    }
  }
}

// Until a writer has come, a FIFO reads as empty: the list is what the
// writer writes.
void InputStream::waitForWriter(const std::function<void()>& waiting) {
  pollfd wait{fd_, POLLIN, 0};
  constexpr int kNoticeableMs = 500;
  int ready = ::poll(&wait, 1, kNoticeableMs);
  // Zero means the half second ran out. A poll cut short by a signal gives -1 instead, and the
  // loop below then waits on without the notice having been given.
  if (ready == 0 && waiting) waiting();
  while (ready <= 0) {
    ready = ::poll(&wait, 1, -1);
    if (ready < 0 && errno != EINTR) {
      const int failure = errno;
      ::close(fd_);
      throwErrno(failure, "cannot read " + name_);
    }
  }
}

}  // namespace vocabolo

/*
 * replaceFile writes the new contents under a temporary name in the target's own folder, because a
 * rename is atomic only within one file system. The order matters: permissions, bytes, fsync and
 * close come before the rename, and the folder is synced last. Once the temporary file exists, a
 * failure up to and including the rename unlinks it and ends in an exception.
 */
#include "tools/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vocabolo {

namespace {

[[noreturn]] void fail(const std::string& doing, int error) {
  throw std::runtime_error(doing + ": " + std::strerror(error));
}

// The permissions a newly created file gets: read and write for all, less
// the user's mask (mkstemp makes it for the owner alone).
mode_t newFileMode() {
  // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void writeAll(int fd, std::string_view bytes, const std::string& name) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      fail("writing " + name, errno);
    }
    // write may take fewer bytes than it was given; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace

void replaceFile(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) fail("creating a file beside " + path.string(), errno);
  try {
    if (::fchmod(fd, newFileMode()) != 0) fail("setting the permissions of " + temporary, errno);
    writeAll(fd, bytes, temporary);
    if (::fsync(fd) != 0) fail("writing " + temporary, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    // Kept before unlink, which may overwrite errno.
    const int error = errno;
    ::unlink(temporary.c_str());
    fail("writing " + temporary, error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail("putting " + path.string() + " in place", error);
  }
  // The new name on the disk too.
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place here, so a folder that cannot be opened or synced is not
  // reported.
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}

}  // namespace vocabolo

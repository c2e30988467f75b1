/*
 * Follows the links standing at a file's name one by one, which works even when the last target
 * does not exist, and then resolves the folder that holds it.
 */
#include "platform/file_home.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace vocabolo {

namespace {

constexpr int kMostLinksFollowed = 40;

std::string parentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string folderHolding(const std::string& directory, const std::string& name) {
  std::string path = directory + "/" + name;
  for (int i = 0; i < kMostLinksFollowed; ++i) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0) break;
    const std::string to(target, static_cast<std::size_t>(length));
    // A relative target counts from the link's own folder: with plain folders, /a/x leading to
    // ../b/y becomes /a/../b/y, whose folder resolves to /b.
    path = to.front() == '/' ? to : parentOf(path) + "/" + to;
  }
  return realPath(parentOf(path));
}

}  // namespace vocabolo

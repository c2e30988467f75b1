#include "platform/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <utility>

#include "platform/same_file.h"

namespace vocabolo {

FileReplacement::FileReplacement(FileSystem& files, std::string name)
    : files_(files), name_(std::move(name)), file_(files_.createReplacement(name_)) {
  fresh_ = file_->name();
}

FileReplacement::~FileReplacement() {
  file_.reset();
  if (fresh_.empty()) return;
  // A cleanup that fails leaves the fresh file beside the old one, as a stop
  // would; nothing can be done about it here.
  try {
    files_.remove(fresh_);
  } catch (...) {
  }
}

void FileReplacement::write(std::string_view bytes) {
  file_->writeAt(length_, bytes);
  length_ += bytes.size();
}

void FileReplacement::commit() {
  file_->sync();
  // Renamed while still held, so that no clearing away of left files takes it.
  files_.rename(fresh_, name_);
  fresh_.clear();
  file_.reset();
  const std::filesystem::path folder = std::filesystem::path(name_).parent_path();
  files_.syncFolder(folder.empty() ? "." : folder.string());
}

void removeLeftReplacements(const std::string& name) {
  const std::filesystem::path path(name);
  const std::string prefix = "." + path.filename().string() + ".";
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view found = entry->d_name;
    if (found.size() != prefix.size() + kFreshLetters || !found.starts_with(prefix)) continue;
    const std::string_view letters = found.substr(prefix.size());
    if (!std::all_of(letters.begin(), letters.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
      continue;
    }
    const std::string left = (folder / std::string(found)).string();
    const int fd = ::open(left.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    // The user's own, a file, and written by no one: a stop left it.
    struct stat open {
    }, named{};
    if (::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && open.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(left.c_str(), &named) == 0 &&
        sameFile(named, open)) {
      ::unlink(left.c_str());
    }
    ::close(fd);
  }
  ::closedir(entries);
}

void replaceWholeFile(FileSystem& files, const std::string& name, std::string_view data) {
  FileReplacement replacement(files, name);
  replacement.write(data);
  replacement.commit();
}

}  // namespace vocabolo

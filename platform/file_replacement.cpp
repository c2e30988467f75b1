#include "platform/file_replacement.h"

#include <filesystem>
#include <utility>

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
  file_.reset();
  files_.rename(fresh_, name_);
  fresh_.clear();
  const std::filesystem::path folder = std::filesystem::path(name_).parent_path();
  files_.syncFolder(folder.empty() ? "." : folder.string());
}

void replaceWholeFile(FileSystem& files, const std::string& name, std::string_view data) {
  FileReplacement replacement(files, name);
  replacement.write(data);
  replacement.commit();
}

}  // namespace vocabolo

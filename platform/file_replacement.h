// A file written whole or not at all. Its bytes go to a fresh file beside it
// (FileSystem::createReplacement, never a file or link that stood there),
// which is forced to the disk and then renamed over the name in one step;
// the folder's entries are forced to the disk last. Until the rename the old
// file stands as it was, so a stop at any instant leaves the old file or the
// new one, whole (and perhaps the fresh file beside it, its name beginning
// with a dot). A failure before the rename, or a replacement given up before
// its commit, takes the fresh file away and leaves the old file as it was.
// The name itself is replaced: a link there is replaced, not followed (a
// caller that would keep it passes the name it leads to).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace vocabolo {

class FileReplacement {
 public:
  FileReplacement(FileSystem& files, std::string name);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Appends `bytes` to the new file.
  void write(std::string_view bytes);
  // Puts the new file in the name's place. A failure of the folder's sync,
  // the last step, leaves the new file in place, and is thrown.
  void commit();

 private:
  FileSystem& files_;
  std::string name_;
  std::unique_ptr<RandomFile> file_;
  std::string fresh_;  // the fresh file's name, until it is renamed
  std::uint64_t length_ = 0;
};

// Removes the fresh files that stops left beside `name`: those of its name
// and the user's own that no replacement is writing (a replacement holds a
// lock on its fresh file while it lives).
void removeLeftReplacements(const std::string& name);

// `data` as the whole of file `name`, put in place as FileReplacement does.
void replaceWholeFile(FileSystem& files, const std::string& name, std::string_view data);

}  // namespace vocabolo

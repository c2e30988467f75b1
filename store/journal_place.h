// Where the journal of a dictionary lives: beside its entry file, in the
// folder the entry file's symbolic links lead to, so that every folder that
// reaches the same files (folders of links to one set) finds the one
// journal, and a change stopped in one is finished from any. In a folder
// that holds its own files, that is the folder itself, as it always was. A
// journal that an earlier version left in a folder of links, beside the
// links, is still found there, and finished from there.
//
// A file of the dictionary with other names (hard links) could be reached
// from a folder that finds no journal at all: a writer refuses to change it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace vocabolo {

// The name by which the journal of the dictionary in `directory` is reached
// from there: VOCABOLO.JNL in it, or a path to the folder of the entry file.
std::string journalPlace(const std::string& directory);

// Why the dictionary in `directory` is not to be changed from there, when a
// file of it has other names ("VOCABOLO.DAT has 2 names (hard links) ...").
std::optional<std::string> hardLinkRefusal(const std::string& directory);

// The files of the current directory with the journal where it lives: its
// name, VOCABOLO.JNL, is taken to `place`, and the current directory's
// entries are synced with the journal's folder's.
class PlacedJournal : public FileSystem {
 public:
  PlacedJournal(FileSystem& files, std::string place);

  std::unique_ptr<RandomFile> openOrCreate(const std::string& name) override;
  std::unique_ptr<RandomFile> openForReading(const std::string& name) override;
  std::unique_ptr<RandomFile> createEmpty(const std::string& name) override;
  std::unique_ptr<RandomFile> createReplacement(const std::string& name) override;
  bool exists(const std::string& name) override;
  FileStatus status(const std::string& name) override;
  void remove(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;
  void syncFolder(const std::string& folder) override;

 private:
  const std::string& placed(const std::string& name) const;

  FileSystem& files_;
  std::string place_;
  std::string folder_;  // the journal's, "." when it is the current one
};

}  // namespace vocabolo

/*
 * Settles which path the journal is reached by and substitutes it for the journal's plain name in
 * calls to another FileSystem. journalPlace works out the path for a folder, and a PlacedJournal
 * given such a path sends every name through placed() before passing the call on. hardLinkRefusal
 * stands apart and only reads file status.
 */
#include "store/journal_place.h"

#include <sys/stat.h>

#include <filesystem>
#include <utility>

#include "platform/file_home.h"
#include "platform/same_file.h"
#include "store/data_files.h"
#include "store/journal_format.h"

namespace vocabolo {

std::string journalPlace(const std::string& directory) {
  const std::string here =
      directory == "." ? std::string(kJournalFileName) : directory + "/" + kJournalFileName;
  const std::string home = folderHolding(directory, kEntryFileName);
  if (home == realPath(directory)) return here;
  const std::string beside = home + "/" + kJournalFileName;
  // One left here by an earlier version, unless it is a link to the one
  // beside the entry file.
  struct stat local {
  }, real{};
  // stat follows symbolic links, so a link here to the journal beside the entry file compares as
  // the same file and the path beside is used. A journal here wins when the other is missing or a
  // different file; a dangling link here counts as none.
  if (::stat(here.c_str(), &local) == 0 &&
      !(::stat(beside.c_str(), &real) == 0 && sameFile(local, real))) {
    return here;
  }
  return beside;
}

std::optional<std::string> hardLinkRefusal(const std::string& directory) {
  for (const char* name : {kEntryFileName, kIndexFileName, kControlFileName}) {
    struct stat file {};
    // The count is that of the file a symbolic link leads to, so symbolic links add nothing to it;
    // a missing file is passed over.
    if (::stat((directory + "/" + name).c_str(), &file) != 0 || file.st_nlink < 2) continue;
    return std::string(name) + " has " + std::to_string(file.st_nlink) +
           " names (hard links), and a change stopped under one would not be found from a "
           "folder that holds another: give the file one name, and other folders symbolic "
           "links to it";
  }
  return std::nullopt;
}

PlacedJournal::PlacedJournal(FileSystem& files, std::string place)
    : files_(files), place_(std::move(place)) {
  const std::filesystem::path folder = std::filesystem::path(place_).parent_path();
  // A bare file name has an empty parent path, stored as "." so that syncFolder can compare it.
  folder_ = folder.empty() ? "." : folder.string();
}

const std::string& PlacedJournal::placed(const std::string& name) const {
  // Only the exact plain name is exchanged; a path ending in it passes unchanged. The result
  // refers to place_ or to the argument, so it must not outlive either.
  return name == kJournalFileName ? place_ : name;
}

std::unique_ptr<RandomFile> PlacedJournal::openOrCreate(const std::string& name) {
  return files_.openOrCreate(placed(name));
}

std::unique_ptr<RandomFile> PlacedJournal::openForReading(const std::string& name) {
  return files_.openForReading(placed(name));
}

std::unique_ptr<RandomFile> PlacedJournal::createEmpty(const std::string& name) {
  return files_.createEmpty(placed(name));
}

std::unique_ptr<RandomFile> PlacedJournal::createReplacement(const std::string& name) {
  return files_.createReplacement(placed(name));
}

bool PlacedJournal::exists(const std::string& name) {
  return files_.exists(placed(name));
}

FileStatus PlacedJournal::status(const std::string& name) {
  return files_.status(placed(name));
}

void PlacedJournal::remove(const std::string& name) {
  files_.remove(placed(name));
}

void PlacedJournal::rename(const std::string& from, const std::string& to) {
  files_.rename(placed(from), placed(to));
}

// With folder_ "a/b", syncing "." syncs "a/b" first and then "."; any other folder is synced
// alone.
void PlacedJournal::syncFolder(const std::string& folder) {
  // The journal's name is made and removed in its own folder.
  if (folder == "." && folder_ != ".") files_.syncFolder(folder_);
  files_.syncFolder(folder);
}

}  // namespace vocabolo

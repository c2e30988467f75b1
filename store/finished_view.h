// The dictionary as the next opening will leave it, for the programs that
// only read it (vocabolo-export, vocabolo-import --dry-run), without writing
// a byte: a change that a stop left half made is seen finished, as the next
// opening finishes it (its records put back and its files cut back, by
// journalOutcome): the journal's records read in place of the files', the
// files as long as the finishing leaves them, and the journal itself not
// there. Every file is opened for reading only; making,
// changing or removing one is refused (permission denied, 70), and a missing
// one is never created (53).
//
// The journal is judged as the opening judges it, at the first use: a
// refusal there (a journal of other files, one too long) is thrown then.
// The files must not change while the view is used (readers hold the
// dictionary's change lock).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "store/journal_format.h"

namespace vocabolo {

class FinishedView : public FileSystem {
 public:
  explicit FinishedView(FileSystem& real) : real_(real) {}

  std::unique_ptr<RandomFile> openOrCreate(const std::string& name) override;
  std::unique_ptr<RandomFile> openForReading(const std::string& name) override;
  std::unique_ptr<RandomFile> createEmpty(const std::string& name) override;
  std::unique_ptr<RandomFile> createReplacement(const std::string& name) override;
  bool exists(const std::string& name) override;
  FileStatus status(const std::string& name) override;
  void remove(const std::string& name) override;
  void rename(const std::string& from, const std::string& to) override;
  void syncFolder(const std::string&) override {}  // nothing is ever changed here

  // Records over a file's own bytes, by offset, and its length as presented.
  struct Overlay {
    std::map<std::uint64_t, std::string> records;
    std::uint64_t length = 0;
  };

 private:
  // The file of the dictionary that `name` is, if any.
  std::optional<JournalFile> dictionaryFile(const std::string& name);
  void judge();

  FileSystem& real_;
  bool judged_ = false;
  bool journalHidden_ = false;
  std::array<std::optional<Overlay>, kJournalFiles> overlays_{};
};

}  // namespace vocabolo

// One change of the dictionary as an operation fills it: the records it
// writes, each once (a later write of a record replaces the earlier one in
// its place). Reads made while it is filled look at it first, so that the
// tree code reading a node it has already changed sees the new node; a key
// change is one change filled by an insertion and then a deletion. Nothing
// reaches the files until commit(), which makes it through the
// ChangeJournal (store/change_journal.h): whole, or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/change_journal.h"
#include "store/journal_format.h"

namespace vocabolo {

class JournaledChange {
 public:
  explicit JournaledChange(ChangeJournal& journal) : journal_(journal) {}
  JournaledChange(const JournaledChange&) = delete;
  JournaledChange& operator=(const JournaledChange&) = delete;

  // Record n of `file` as the change leaves it, written at `location` (the
  // step's location code). A record written before keeps its place among
  // the writes, with these bytes; a shorter one (a blanked entry) is zero
  // bytes to its end.
  void write(JournalFile file, std::int32_t n, std::string bytes, int location);
  // Whole records from `first` on, written in one piece (before the single
  // writes) straight from `records`, which must outlive the change: an
  // import's entries and its new nodes. An entry record among them that
  // held nothing is kept in the journal without its new contents.
  void writeRecords(JournalFile file, std::int32_t first, std::string_view records, int location);

  // What the change leaves in record n of `file`, when it writes it. Asked
  // at every node a walk visits, most often of a change still empty.
  std::optional<std::string_view> find(JournalFile file, std::int32_t n) const {
    if (empty_) return std::nullopt;
    return findWritten(file, n);
  }
  // The highest record of `file` a single write goes to; 0 when none.
  std::int32_t lastWritten(JournalFile file) const;

  // Makes the change; false when a step was skipped and nothing of it
  // stands (what was written is put back, now or before the next change).
  bool commit() { return journal_.make(*this); }

 private:
  friend class ChangeJournal;
  struct Run {
    JournalFile file;
    std::int32_t first;
    std::string_view records;
    int location;
    // The whole records it holds.
    std::int32_t count() const {
      return static_cast<std::int32_t>(records.size() /
                                       static_cast<std::size_t>(journalRecordLength(file)));
    }
  };

  std::optional<std::string_view> findWritten(JournalFile file, std::int32_t n) const;
  // Where record n's write stands in writes_; writes_.size() when none does.
  std::size_t positionOf(JournalFile file, std::int32_t n) const;
  static std::uint32_t place(JournalFile file, std::int32_t n) {
    return static_cast<std::uint32_t>(file) << 16 | static_cast<std::uint32_t>(n);
  }

  ChangeJournal& journal_;
  std::vector<JournalWrite> writes_;
  // Where each record's write stands in writes_, once there are more than a
  // few: an import relinks thousands of old nodes.
  std::unordered_map<std::uint32_t, std::size_t> positions_;
  std::vector<Run> runs_;
  bool empty_ = true;  // no write yet
};

}  // namespace vocabolo

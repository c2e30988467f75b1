#include "check/dictionary_check.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/coding.h"
#include "platform/text_trim.h"
#include "store/control_record.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/index_node.h"
#include "store/journal_format.h"
#include "store/journal_outcome.h"
#include "store/zero_bytes.h"

namespace vocabolo {

namespace {

constexpr std::size_t kRecordBytes = kRecordLength;
constexpr std::size_t kNodeBytes = kNodeLength;
constexpr std::size_t kControlBytes = kControlRecordLength;
constexpr std::size_t kKeyBytes = kKeyLength;
constexpr int kMostRecords = kMaxEntries;  // of an entry file, and nodes of an index
constexpr int kBlockRecords = 256;         // entry records read at a time

int int16At(std::string_view bytes, std::size_t at) {
  if (at + kUint16Bytes > bytes.size()) return 0;
  return decodeInt16(bytes.data() + at);
}

// A key for a sentence: its text without the trailing blanks, in quotes.
std::string quoted(std::string_view key) {
  std::string text = "\"";
  for (char c : withoutTrailingBlanks(key)) text += (static_cast<unsigned char>(c) < 32) ? '?' : c;
  return text + "\"";
}

// Byte by byte as unsigned codes, a prefix first.
int compareKeys(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The entry records: from the file on the disk a block at a time, or from
// the bytes a test holds; a journal's entry writes stand over them.
class EntryRecords {
 public:
  explicit EntryRecords(const DictionaryFiles& files)
      : file_(files.entryFile), bytes_(files.entries.value_or("")) {
    length_ = file_ != nullptr ? file_->length() : bytes_.size();
    present_ = file_ != nullptr || files.entries.has_value();
  }

  bool present() const { return present_; }
  // As the journal leaves it: a write past the end lengthens the file.
  std::uint64_t length() const { return length_; }

  // Record n as it will be; empty past the end of the file.
  std::string record(int n) {
    const std::uint64_t at = static_cast<std::uint64_t>(n - 1) * kRecordBytes;
    if (at >= length_) return {};
    const auto over = overlay_.find(n);
    std::string bytes = over != overlay_.end() ? over->second : stored(n);
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kRecordBytes, length_ - at)));
    return bytes;
  }

  // Record n as the file holds it now, zero bytes past its end.
  std::string stored(int n) {
    std::string record(kRecordBytes, '\0');
    const std::uint64_t at = static_cast<std::uint64_t>(n - 1) * kRecordBytes;
    if (file_ == nullptr) {
      if (at < bytes_.size()) {
        bytes_.copy(record.data(), kRecordBytes, static_cast<std::size_t>(at));
      }
      return record;
    }
    if (blockFirst_ == 0 || n < blockFirst_ || n >= blockFirst_ + kBlockRecords) {
      block_.assign(kBlockRecords * kRecordBytes, '\0');
      block_.resize(file_->readAt(at, block_.data(), block_.size()));
      blockFirst_ = n;
    }
    const std::size_t from = static_cast<std::size_t>(n - blockFirst_) * kRecordBytes;
    if (from < block_.size()) block_.copy(record.data(), kRecordBytes, from);
    return record;
  }

  void write(int n, const std::string& bytes) {
    overlay_[n] = bytes;
    length_ = std::max(length_, static_cast<std::uint64_t>(n) * kRecordBytes);
  }
  void cut(std::uint64_t length) { length_ = std::min(length_, length); }

 private:
  std::shared_ptr<RandomFile> file_;
  std::string bytes_;
  std::uint64_t length_ = 0;
  bool present_ = false;
  std::map<int, std::string> overlay_;
  std::string block_;
  int blockFirst_ = 0;  // the first record in block_, 0 before the first read
};

struct Node {
  int left = 0, right = 0;
  std::string_view key;
  char status = '\0';
};

class Checker {
 public:
  Checker(const DictionaryFiles& files, CheckResult& result)
      : result_(result), entries_(files), tooLong_(files.tooLong) {
    index_ = files.index.value_or("");
    control_ = files.control.value_or("");
    controlMissing_ = !files.control.has_value();
  }

  // Record n of a file as it stands, zero bytes past its end.
  std::string current(JournalFile file, std::int32_t n) {
    if (file == JournalFile::Entry) return entries_.stored(n);
    const std::string& bytes = file == JournalFile::Index ? index_ : control_;
    const std::size_t length = file == JournalFile::Index ? kNodeBytes : kControlBytes;
    std::string record(length, '\0');
    const std::size_t at = static_cast<std::size_t>(n - 1) * length;
    if (at < bytes.size()) bytes.copy(record.data(), length, at);
    return record;
  }

  // A file's length as it stands, before any journal is applied.
  std::uint64_t currentLength(JournalFile file) const {
    if (file == JournalFile::Entry) return entries_.length();
    return file == JournalFile::Index ? lengthOf("VOCABOLO.ISI", index_.size())
                                      : lengthOf("VOCABOLO.MAP", control_.size());
  }

  // The files as the journal leaves them: the records it names put back
  // and the files cut to their old lengths.
  void applyJournal(const Journal& journal) {
    const JournalOutcome outcome = journalOutcome(journal);
    for (const RecordImage& image : outcome.records) {
      if (image.file == JournalFile::Entry) {
        entries_.write(image.record, std::string(image.bytes));
        continue;
      }
      std::string& file = image.file == JournalFile::Index ? index_ : control_;
      const std::size_t at = static_cast<std::size_t>(image.record - 1) * image.bytes.size();
      if (file.size() < at + image.bytes.size()) file.resize(at + image.bytes.size(), '\0');
      file.replace(at, image.bytes.size(), image.bytes);
    }
    const auto lengthAt = [&](JournalFile file) {
      return outcome.lengths[static_cast<std::size_t>(file)];
    };
    entries_.cut(lengthAt(JournalFile::Entry));
    for (const JournalFile file : {JournalFile::Index, JournalFile::Control}) {
      std::string& bytes = file == JournalFile::Index ? index_ : control_;
      // What a file too long for its format holds is only what the format
      // allows; cut back within that, it is no longer too long.
      if (lengthAt(file) > bytes.size()) continue;
      bytes.resize(static_cast<std::size_t>(lengthAt(file)));
      tooLong_.erase(journalFileName(file));
    }
  }

  void run() {
    checkSizes();
    checkLengths();
    if (index_.empty()) {
      note("The index is empty: the dictionary holds no entries.");
      checkEntries(0);
      return;
    }
    if (controlMissing_ || control_.size() < kControlBytes) {
      problem("The index holds nodes but the control record is " +
              std::string(controlMissing_ ? "missing." : "shorter than 56 bytes."));
      return;
    }
    root_ = int16At(control_, 0);
    nodesUsed_ = int16At(control_, 2);
    const int active = int16At(control_, 4);
    const int nodesInFile = static_cast<int>(index_.size() / kNodeBytes);
    note("The control record gives root node " + std::to_string(root_) + ", " +
         std::to_string(nodesUsed_) + " nodes in use and " + std::to_string(active) +
         " active entries.");
    if (nodesUsed_ < 0 || nodesUsed_ > nodesInFile) {
      problem("The control record counts " + std::to_string(nodesUsed_) +
              " nodes in use, but the index holds " + std::to_string(nodesInFile) + ".");
      return;
    }
    if (root_ < 0 || root_ > nodesUsed_) {
      problem("The root node " + std::to_string(root_) + " is outside the nodes in use.");
      return;
    }
    if (active < 0 || active > nodesUsed_) {
      problem("The control record counts " + std::to_string(active) +
              " active entries, more than can be.");
    }
    reached_.assign(static_cast<std::size_t>(nodesUsed_) + 1, 0);
    walkTree();
    checkUnreached();
    result_.activeEntries = reachedCount_;
    if (active != reachedCount_) {
      problem("The control record counts " + std::to_string(active) + " active entries, but " +
              std::to_string(reachedCount_) + " are reached from the root.");
    }
    note(std::to_string(reachedCount_) + " entries are reached from the root.");
    checkEntries(nodesUsed_);
  }

 private:
  static std::string from(int parent) {
    return parent == 0 ? std::string("as the root") : "from node " + std::to_string(parent);
  }
  void problem(std::string text) { result_.problems.push_back(std::move(text)); }
  void note(std::string text) { result_.notes.push_back(std::move(text)); }

  std::uint64_t lengthOf(const char* name, std::uint64_t held) const {
    const auto found = tooLong_.find(name);
    return found != tooLong_.end() ? found->second : held;
  }

  // Files longer than their format can be are checked only as far as it goes.
  void checkSizes() {
    const std::uint64_t entries = entries_.length();
    if (entries > static_cast<std::uint64_t>(kMostRecords) * kRecordBytes) {
      problem("VOCABOLO.DAT is " + std::to_string(entries) +
              " bytes long, longer than the 32767 records an entry file can hold; only those "
              "are checked.");
    }
    const std::uint64_t index = lengthOf("VOCABOLO.ISI", index_.size());
    if (index > static_cast<std::uint64_t>(kMostRecords) * kNodeBytes) {
      problem("VOCABOLO.ISI is " + std::to_string(index) +
              " bytes long, longer than the 32767 nodes an index can hold; only those are "
              "checked.");
      index_.resize(std::min(index_.size(), static_cast<std::size_t>(kMostRecords) * kNodeBytes));
    }
  }

  void checkLengths() {
    const std::uint64_t entries = entries_.length();
    const std::uint64_t index = lengthOf("VOCABOLO.ISI", index_.size());
    const std::uint64_t control = lengthOf("VOCABOLO.MAP", control_.size());
    if (entries % kRecordBytes != 0) {
      problem("VOCABOLO.DAT is " + std::to_string(entries) +
              " bytes long, not a whole number of 468-byte records.");
      // Damage, if any, shows elsewhere: a record that an entry needs and
      // the file ends before is missing.
      ++result_.tolerated;
    }
    if (index % kNodeBytes != 0) {
      problem("VOCABOLO.ISI is " + std::to_string(index) +
              " bytes long, not a whole number of 25-byte nodes.");
      // As for the entry file: a node in use that the file ends inside is
      // counted missing below; a part of a node beyond them is never read,
      // and the next Add writes its node over it.
      ++result_.tolerated;
    }
    if (!index_.empty() && control > kControlBytes) {
      problem("VOCABOLO.MAP is " + std::to_string(control) + " bytes long, not 56.");
    }
    note("VOCABOLO.DAT holds " + std::to_string(entries / kRecordBytes) +
         " records, VOCABOLO.ISI " + std::to_string(index / kNodeBytes) + " nodes.");
  }

  Node node(int n) const {
    const std::string_view bytes =
        std::string_view(index_).substr(static_cast<std::size_t>(n - 1) * kNodeBytes, kNodeBytes);
    return {int16At(bytes, 0), int16At(bytes, 2), bytes.substr(4, kKeyBytes), bytes[24]};
  }

  // Depth first with a stack of its own, so a list-shaped tree of 32767
  // nodes needs no deep recursion. Each entry carries the keys that bound
  // the subtree: at least `low` (when set), less than `high` (when set).
  void walkTree() {
    struct Visit {
      int node, from;
      std::string_view low, high;
      bool hasLow, hasHigh;
    };
    std::vector<Visit> stack;
    if (root_ != 0) stack.push_back({root_, 0, {}, {}, false, false});
    while (!stack.empty()) {
      const Visit visit = stack.back();
      stack.pop_back();
      const int n = visit.node;
      int& seen = reached_[static_cast<std::size_t>(n)];
      if (seen != 0) {
        problem("Node " + std::to_string(n) + " is reached twice: " + from(seen - 1) + " and " +
                from(visit.from) + " (the links may run in a circle).");
        continue;
      }
      seen = visit.from + 1;
      ++reachedCount_;
      const Node x = node(n);
      const std::string name = "Node " + std::to_string(n) + " " + quoted(x.key);
      if (x.status != 'A') {
        problem(name + " is reached from the root but is " +
                (x.status == 'D' ? std::string("marked deleted.") : "not marked active."));
      }
      if ((visit.hasLow && compareKeys(x.key, visit.low) < 0) ||
          (visit.hasHigh && compareKeys(x.key, visit.high) >= 0)) {
        problem(name + " is out of key order under node " + std::to_string(visit.from) + ".");
      }
      for (const bool right : {true, false}) {
        const int link = right ? x.right : x.left;
        if (link == 0) continue;
        if (link < 0 || link > nodesUsed_) {
          problem(name + " has a " + (right ? "right" : "left") + " link to node " +
                  std::to_string(link) + ", outside the nodes in use (1 to " +
                  std::to_string(nodesUsed_) + ").");
          continue;
        }
        Visit next{link, n, visit.low, visit.high, visit.hasLow, visit.hasHigh};
        if (right) {
          next.low = x.key;
          next.hasLow = true;
        } else {
          next.high = x.key;
          next.hasHigh = true;
        }
        stack.push_back(next);
      }
    }
  }

  void checkUnreached() {
    for (int n = 1; n <= nodesUsed_; ++n) {
      if (reached_[static_cast<std::size_t>(n)] != 0) continue;
      const Node x = node(n);
      if (x.status != 'D') {
        problem("Node " + std::to_string(n) + " " + quoted(x.key) +
                " is not reached from the root but is not marked deleted.");
      }
    }
  }

  // One pass over the entry records, in file order: the record of a node
  // reached holds its key; that of a node not reached is blank; and so is
  // every record past the nodes in use, which is unused space that the
  // search reads all the same (any other would show an entry no key finds).
  void checkEntries(int used) {
    const auto records =
        static_cast<int>(std::min<std::uint64_t>(entries_.length() / kRecordBytes, kMostRecords));
    const int last = std::max(records, used);
    for (int n = 1; n <= last; ++n) {
      const std::string bytes = n <= records ? entries_.record(n) : std::string();
      if (n <= used && reached_[static_cast<std::size_t>(n)] != 0) {
        checkEntry(n, node(n), bytes);
      } else if (!allZero(bytes)) {
        problem("Entry record " + std::to_string(n) + " " +
                quoted(std::string_view(bytes).substr(0, kKeyBytes)) +
                (n <= used ? " belongs to a deleted node but is not blank: the search still shows "
                             "it."
                           : " lies beyond the nodes in use but is not blank: the search shows "
                             "it, no key finds it."));
      }
    }
  }

  void checkEntry(int n, const Node& x, std::string_view bytes) {
    if (bytes.empty()) {
      problem("Entry record " + std::to_string(n) + " of the active node " + std::to_string(n) +
              " is missing: VOCABOLO.DAT ends before it.");
    } else if (allZero(bytes)) {
      problem("Entry record " + std::to_string(n) + " is blank, but node " + std::to_string(n) +
              " holds the active key " + quoted(x.key) + ".");
    } else if (bytes.substr(0, kKeyBytes) != x.key) {
      problem("Entry record " + std::to_string(n) + " holds the key " +
              quoted(bytes.substr(0, kKeyBytes)) + ", but its node holds " + quoted(x.key) + ".");
    }
  }

  CheckResult& result_;
  EntryRecords entries_;
  std::map<std::string, std::uint64_t> tooLong_;
  std::string index_, control_;
  bool controlMissing_ = false;
  int root_ = 0, nodesUsed_ = 0, reachedCount_ = 0;
  std::vector<int> reached_;  // per node: 0 not reached, else the parent + 1
};

}  // namespace

CheckResult checkDictionary(const DictionaryFiles& files) {
  CheckResult result;
  Checker checker(files, result);
  const auto tooLong = files.tooLong.find(kJournalFileName);
  if (tooLong != files.tooLong.end()) {
    result.problems.push_back("VOCABOLO.JNL is " + std::to_string(tooLong->second) +
                              " bytes long, longer than any operation writes: it is not read, "
                              "and vocabolo will not open the dictionary while it is there.");
  } else if (files.journal) {
    if (const std::optional<Journal> journal = decodeJournal(*files.journal)) {
      const auto mismatch = journalMismatch(
          *journal, [&](JournalFile file, std::int32_t n) { return checker.current(file, n); },
          [&](JournalFile file) { return checker.currentLength(file); });
      if (mismatch) {
        result.problems.push_back("VOCABOLO.JNL belongs to other files: " + *mismatch +
                                  ". None of its writes is made; vocabolo will not open the "
                                  "dictionary while it is there.");
      } else {
        result.notes.push_back(
            "A change was stopped before it was made; VOCABOLO.JNL holds what it changed, and "
            "vocabolo puts that back when it next opens the dictionary. The files are checked as "
            "they will be then.");
        checker.applyJournal(*journal);
      }
    } else {
      result.notes.push_back(
          "VOCABOLO.JNL was not finished when its change stopped, so nothing else of the change "
          "was written; vocabolo removes it when it next opens the dictionary.");
    }
  }
  checker.run();
  return result;
}

}  // namespace vocabolo

/*
 * Checks a dictionary's entry, index and control files against each other and reports what it
 * finds as problems and notes. The contents are copied into strings, and the writes of a decodable
 * journal are applied to those copies before the checks run. The control record's counts are
 * tested first, because the later steps use them as bounds. The tree is then walked from the root,
 * marking each node reached, and those marks show which nodes must be deleted and have blank
 * records. Node n and entry record n belong together throughout.
 */
#include "tools/dictionary_check.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "store/write_journal.h"

namespace vocabolo {

namespace {

constexpr std::size_t kRecordBytes = 468;
// Left link 2 bytes, right link 2, key 20 and status 1 make the 25 that node() takes apart.
constexpr std::size_t kNodeBytes = 25;
constexpr std::size_t kControlBytes = 56;
constexpr std::size_t kKeyBytes = 20;

// Low byte first and signed: the bytes 2C 01 give 300, and FF FF give -1. A field that runs past
// the end reads as 0.
int int16At(std::string_view bytes, std::size_t at) {
  if (at + 2 > bytes.size()) return 0;
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                   static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// A key for a sentence: its text without the trailing blanks, in quotes.
std::string quoted(std::string_view key) {
  while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
  std::string text = "\"";
  // Codes below 32 become question marks, so a key of zero bytes cannot put control characters
  // into the report.
  for (char c : key) text += (static_cast<unsigned char>(c) < 32) ? '?' : c;
  return text + "\"";
}

// An empty view counts as all zero, so a record that lies past the end of the entry file passes as
// blank.
bool allZero(std::string_view bytes) {
  for (char c : bytes) {
    if (c != '\0') return false;
  }
  return true;
}

// Byte by byte as unsigned codes, a prefix first.
int compareKeys(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Where char is signed, codes from 128 up would otherwise compare as negative and sort before
    // the plain letters.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

struct Node {
  int left = 0, right = 0;
  std::string_view key;
  char status = '\0';
};

class Checker {
 public:
  // A missing file is treated as an empty one. Only for the control file is the difference
  // remembered, to word the problem in run().
  Checker(const DictionaryFiles& files, CheckResult& result) : result_(result) {
    entries_ = files.entries.value_or("");
    index_ = files.index.value_or("");
    control_ = files.control.value_or("");
    controlMissing_ = !files.control.has_value();
  }

  // Writes are applied in their order, so a later one to the same record wins. Only the copies
  // held here change, and this must come before run(), whose nodes hold views into index_.
  void applyJournal(const std::vector<JournalWrite>& writes) {
    for (const JournalWrite& write : writes) {
      std::string& file = write.file == JournalFile::Entry   ? entries_
                          : write.file == JournalFile::Index ? index_
                                                             : control_;
      // Records count from 1 and the write's own length serves as the record length: record 3 with
      // 25 bytes starts at byte 50.
      const std::size_t at = static_cast<std::size_t>(write.record - 1) * write.bytes.size();
      // A write past the end lengthens the file, and any gap before it is filled with zero bytes,
      // which the checks read as blank.
      if (file.size() < at + write.bytes.size()) file.resize(at + write.bytes.size(), '\0');
      file.replace(at, write.bytes.size(), write.bytes);
      if (write.file == JournalFile::Control) controlMissing_ = false;
    }
  }

  void run() {
    checkLengths();
    if (index_.empty()) {
      note("The index is empty: the dictionary holds no entries.");
      // With no nodes in use, no record has an owner, so all of them must be blank.
      checkUnused(0);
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
    // The division drops an incomplete node at the end, so node() is not asked for one.
    const int nodesInFile = static_cast<int>(index_.size() / kNodeBytes);
    note("The control record gives root node " + std::to_string(root_) + ", " +
         std::to_string(nodesUsed_) + " nodes in use and " + std::to_string(active) +
         " active entries.");
    // Past this test each node from 1 to nodesUsed_ lies wholly inside the index, which node()
    // relies on. The run stops here otherwise, since the walk would have no sound bounds.
    if (nodesUsed_ < 0 || nodesUsed_ > nodesInFile) {
      problem("The control record counts " + std::to_string(nodesUsed_) +
              " nodes in use, but the index holds " + std::to_string(nodesInFile) + ".");
      return;
    }
    // Root 0 is allowed and means an empty tree; any nodes in use must then be marked deleted.
    if (root_ < 0 || root_ > nodesUsed_) {
      problem("The root node " + std::to_string(root_) + " is outside the nodes in use.");
      return;
    }
    // The run goes on after this problem, because the active count is only compared and does not
    // serve as an index or a size.
    if (active < 0 || active > nodesUsed_) {
      problem("The control record counts " + std::to_string(active) +
              " active entries, more than can be.");
    }
    // One element more than there are nodes, so that a node's number is its index; element 0 stays
    // unused.
    reached_.assign(static_cast<std::size_t>(nodesUsed_) + 1, 0);
    // The walk must come before checkUnreached(), which reads the marks it leaves in reached_.
    walkTree();
    checkUnreached();
    result_.activeEntries = reachedCount_;
    if (active != reachedCount_) {
      problem("The control record counts " + std::to_string(active) + " active entries, but " +
              std::to_string(reachedCount_) + " are reached from the root.");
    }
    note(std::to_string(reachedCount_) + " entries are reached from the root.");
    checkUnused(nodesUsed_);
  }

 private:
  static std::string from(int parent) {
    return parent == 0 ? std::string("as the root") : "from node " + std::to_string(parent);
  }
  void problem(std::string text) { result_.problems.push_back(std::move(text)); }
  void note(std::string text) { result_.notes.push_back(std::move(text)); }

  void checkLengths() {
    if (entries_.size() % kRecordBytes != 0) {
      problem("VOCABOLO.DAT is " + std::to_string(entries_.size()) +
              " bytes long, not a whole number of 468-byte records.");
    }
    if (index_.size() % kNodeBytes != 0) {
      problem("VOCABOLO.ISI is " + std::to_string(index_.size()) +
              " bytes long, not a whole number of 25-byte nodes.");
    }
    // Only a control record that is too long is named here; run() deals with one that is too short
    // or missing.
    if (!index_.empty() && control_.size() > kControlBytes) {
      problem("VOCABOLO.MAP is " + std::to_string(control_.size()) + " bytes long, not 56.");
    }
    note("VOCABOLO.DAT holds " + std::to_string(entries_.size() / kRecordBytes) +
         " records, VOCABOLO.ISI " + std::to_string(index_.size() / kNodeBytes) + " nodes.");
  }

  // Needs n from 1 to nodesUsed_. The key is a view into index_, so index_ must not change while a
  // Node or a bound taken from its key is in use.
  Node node(int n) const {
    const std::string_view bytes =
        std::string_view(index_).substr(static_cast<std::size_t>(n - 1) * kNodeBytes, kNodeBytes);
    return {int16At(bytes, 0), int16At(bytes, 2), bytes.substr(4, kKeyBytes), bytes[24]};
  }

  // Gives an empty view when the file ends before the record, and a shorter one when it ends
  // inside it.
  std::string_view record(int n) const {
    const std::size_t at = static_cast<std::size_t>(n - 1) * kRecordBytes;
    if (at >= entries_.size()) return {};
    return std::string_view(entries_).substr(at, kRecordBytes);
  }

  // Depth first with a stack of its own, so a list-shaped tree of 32767
  // nodes needs no deep recursion. Each entry carries the keys that bound
  // the subtree: at least `low` (when set), less than `high` (when set).
  void walkTree() {
    // The root has 0 as its from, which no node has as its number.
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
      // A second arrival is reported and not followed further, which also makes the walk end when
      // links form a circle.
      if (seen != 0) {
        problem("Node " + std::to_string(n) + " is reached twice: " + from(seen - 1) + " and " +
                from(visit.from) + " (the links may run in a circle).");
        continue;
      }
      // The parent is stored plus 1, so that the root's parent 0 differs from "not reached": a
      // node reached from node 7 holds 8, and the root holds 1.
      seen = visit.from + 1;
      ++reachedCount_;
      const Node x = node(n);
      const std::string name = "Node " + std::to_string(n) + " " + quoted(x.key);
      if (x.status != 'A') {
        problem(name + " is reached from the root but is " +
                (x.status == 'D' ? std::string("marked deleted.") : "not marked active."));
      }
      // Equal keys belong on the right: below a node "casa", another "casa" is in order in the
      // right subtree but out of order in the left one.
      if ((visit.hasLow && compareKeys(x.key, visit.low) < 0) ||
          (visit.hasHigh && compareKeys(x.key, visit.high) >= 0)) {
        problem(name + " is out of key order under node " + std::to_string(visit.from) + ".");
      }
      checkEntry(n, x);
      // The right link is pushed first so that the left one is popped first: a node, then its left
      // subtree, then its right.
      for (const bool right : {true, false}) {
        const int link = right ? x.right : x.left;
        if (link == 0) continue;
        // Tested before the push, because the link will index reached_ and be passed to node().
        if (link < 0 || link > nodesUsed_) {
          problem(name + " has a " + (right ? "right" : "left") + " link to node " +
                  std::to_string(link) + ", outside the nodes in use (1 to " +
                  std::to_string(nodesUsed_) + ").");
          continue;
        }
        // The child inherits both bounds and one is narrowed, so it is held to its ancestors and
        // not just its parent: with root "M" and left child "F", the right child of "F" must be at
        // least "F" and less than "M".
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

  // At most one problem is reported per record. The missing record has to be tested before the
  // blank one, since allZero() is also true of an empty view.
  void checkEntry(int n, const Node& x) {
    const std::string_view bytes = record(n);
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

  // A node the walk did not reach has to be marked deleted, and its record has to be blank. The
  // two are tested apart, so one node can give two problems.
  void checkUnreached() {
    for (int n = 1; n <= nodesUsed_; ++n) {
      if (reached_[static_cast<std::size_t>(n)] != 0) continue;
      const Node x = node(n);
      if (x.status != 'D') {
        problem("Node " + std::to_string(n) + " " + quoted(x.key) +
                " is not reached from the root but is not marked deleted.");
      }
      const std::string_view bytes = record(n);
      if (!allZero(bytes)) {
        problem("Entry record " + std::to_string(n) + " " + quoted(bytes.substr(0, kKeyBytes)) +
                " belongs to a deleted node but is not blank: the search still shows it.");
      }
    }
  }

  // Records past the nodes in use are unused space; the search reads them
  // all the same, so any that is not blank would show an entry that no key
  // finds.
  void checkUnused(int used) {
    // Only whole records are looked at; checkLengths() has already reported a length with a
    // remainder.
    const int records = static_cast<int>(entries_.size() / kRecordBytes);
    for (int n = used + 1; n <= records; ++n) {
      const std::string_view bytes = record(n);
      if (!allZero(bytes)) {
        problem("Entry record " + std::to_string(n) + " " + quoted(bytes.substr(0, kKeyBytes)) +
                " lies beyond the nodes in use but is not blank: the search shows it, no key "
                "finds it.");
      }
    }
  }

  // The caller's result, filled in as the checks go, so what was found before an early return from
  // run() is kept.
  CheckResult& result_;
  std::string entries_, index_, control_;
  bool controlMissing_ = false;
  int root_ = 0, nodesUsed_ = 0, reachedCount_ = 0;
  std::vector<int> reached_;  // per node: 0 not reached, else the parent + 1
};

}  // namespace

// The journal is dealt with before the checks, so that they see the files as they will stand once
// it is finished. A journal that does not decode leaves the files as they were read, and adds a
// note and not a problem.
CheckResult checkDictionary(const DictionaryFiles& files) {
  CheckResult result;
  Checker checker(files, result);
  if (files.journal) {
    if (const auto writes = decodeJournal(*files.journal)) {
      result.notes.push_back(
          "An operation was stopped before all its writes were made; they are in VOCABOLO.JNL, "
          "and vocabolo makes them when it next opens the dictionary. The files are checked as "
          "they will be then.");
      checker.applyJournal(*writes);
    } else {
      result.notes.push_back(
          "VOCABOLO.JNL was not finished when its operation stopped, so none of its writes was "
          "made; vocabolo removes it when it next opens the dictionary.");
    }
  }
  checker.run();
  return result;
}

}  // namespace vocabolo

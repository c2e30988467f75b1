// A stop or a full disk at every point of Add, Change and Delete. Each
// operation is run once to count its changes to the files; then, for every
// change k, it is run again with the k-th failing as on a full disk, again
// with the program stopping right after the k-th, and, for a write, again
// with the program stopping inside it, at each byte of a table (a write cut
// short, as a kill cuts it). What is left must be a whole dictionary: the
// checker finds nothing wrong (counting the journal that the next opening
// finishes), a reader sees what the next opening leaves and writes nothing,
// and after the program has opened the files again every entry is found by
// its key and by the search, with the operation either not done or done (a
// Change too: the entry under its old key or its new one, never both, its
// texts old or new), and a further Add takes a new number.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "check/dictionary_check.h"
#include "platform/text_trim.h"
#include "platform/trap.h"
#include "store/data_files.h"
#include "store/finished_view.h"
#include "store/journal_format.h"
#include "store/key_index.h"
#include "tests/filing/filing_test_keys.h"
#include "tests/support/faulty_file_system.h"

namespace vocabolo::testing {
namespace {

// Keys inserted in this order make
//            M
//        F       T
//      B   H   P   W
//         G     R
const std::vector<std::string> kTree = {"M", "F", "T", "B", "H", "P", "W", "G", "R"};

using Keys = std::vector<std::string>;

struct Operation {
  const char* name;
  Keys dictionary;             // added in this order
  Keys deletedFirst;           // then deleted, before the operation
  std::string keys;            // the operation at the entry screen
  std::vector<Keys> outcomes;  // the active keys it may leave, sorted
  std::string changedFrom{};   // a Change: the entry's old key and its new one
  std::string changedTo{};
  std::string retexted{};  // a Change in place: the key whose field 2 may end in "2"
};

Keys without(Keys keys, const std::string& key) {
  keys.erase(std::find(keys.begin(), keys.end(), key));
  return keys;
}

Keys with(Keys keys, const std::string& key) {
  keys.push_back(key);
  return keys;
}

Keys sorted(Keys keys) {
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::string deleteKeys(const std::string& key) {
  return getKeys(key) + "d\ry\r";
}

std::vector<Keys> either(const Keys& before, const Keys& after) {
  return {sorted(before), sorted(after)};
}

// The entry under `from` in kTree gets the key `to`, and keeps its texts.
Operation changeOf(const char* name, const std::string& from, const std::string& to) {
  return {name,
          kTree,
          {},
          getKeys(from) + "c\r" + to + "\r" + std::string(8, '\r'),
          either(kTree, with(without(kTree, from), to)),
          from,
          to};
}

// Tests are named after their case; so are their parameters in messages.
void PrintTo(const Operation& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<Operation>& operations() {
  static const std::vector<Operation> kOperations = {
      {"AddFirst", {}, {}, addKeys({"A", "it-A"}), either({}, {"A"})},
      {"AddToATree", kTree, {}, addKeys({"K", "it-K"}), either(kTree, with(kTree, "K"))},
      {"AddAnEqualKey", kTree, {}, addKeys({"H", "it-H2"}), either(kTree, with(kTree, "H"))},
      {"AddToAnEmptiedDictionary",
       {"A", "B"},
       {"A", "B"},
       addKeys({"C", "it-C"}),
       either({}, {"C"})},
      // Field 2 rewritten in place, "it-H" to "it-H2": the record a Change
      // writes over its old texts.
      {"ChangeTheTexts",
       kTree,
       {},
       getKeys("H") + "c\r\rit-H2\r" + std::string(7, '\r'),
       either(kTree, kTree),
       "",
       "",
       "H"},
      changeOf("ChangeTheKey", "H", "Z"),
      // The deletion relinks the new node: it takes the old one's place.
      changeOf("ChangeTheKeyToOneThatHangsUnderIt", "H", "I"),
      // The new node is the one the old root's left subtree moves under.
      changeOf("ChangeTheRootsKey", "M", "N"),
      {"DeleteALeaf", kTree, {}, deleteKeys("B"), either(kTree, without(kTree, "B"))},
      {"DeleteANodeWithOneChild", kTree, {}, deleteKeys("H"), either(kTree, without(kTree, "H"))},
      {"DeleteANodeWithTwoChildren",
       kTree,
       {},
       deleteKeys("F"),
       either(kTree, without(kTree, "F"))},
      {"DeleteWhereTheRightChildIsLeftmost",
       kTree,
       {},
       deleteKeys("T"),
       either(kTree, without(kTree, "T"))},
      {"DeleteTheRoot", kTree, {}, deleteKeys("M"), either(kTree, without(kTree, "M"))},
      {"DeleteTheLastEntry", {"A"}, {}, deleteKeys("A"), either({"A"}, {})},
  };
  return kOperations;
}

// Field 2 of each entry is "it-" and its key, so the entry under a changed
// key is still told by it.
void prepare(const Operation& op) {
  std::vector<EntryTexts> entries;
  for (const std::string& key : op.dictionary) entries.push_back({key, "it-" + key});
  addEntries(entries);
  for (const std::string& key : op.deletedFirst) ASSERT_TRUE(deleteEntry(key));
}

// The keys of the entries that a search shows: every record whose first
// block is not all zero bytes.
Keys searchedKeys(const TempDir& dir) {
  const std::string entries = dir.read(kEntryFileName);
  Keys keys;
  for (std::size_t at = 0; at + 468 <= entries.size(); at += 468) {
    const std::string first = entries.substr(at, 255);
    if (first.find_first_not_of('\0') == std::string::npos) continue;
    keys.emplace_back(withoutTrailingBlanks(std::string_view(entries).substr(at, 20)));
  }
  return sorted(keys);
}

// The dictionary's files in a folder, for telling whether they changed.
std::string filesOf(const TempDir& dir) {
  std::string all;
  for (const char* name : {kEntryFileName, kIndexFileName, kControlFileName, kJournalFileName}) {
    all += dir.exists(name) ? "[" + dir.read(name) + "]" : "[none]";
  }
  return all;
}

// Every entry that findKey and findKeyFrom step through, with the second
// field of its record, as Get shows them.
std::multimap<std::string, std::string> gotEntries(const Keys& keys) {
  PosixFileSystem files;
  Trap trap;
  IndexState state;
  KeyIndex index(files, trap, state, kFilingNodeCacheSize);
  index.openIndex();
  const std::string entries = readWholeFile(files, kEntryFileName);
  std::multimap<std::string, std::string> found;
  Keys distinct = keys;
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  for (const std::string& key : distinct) {
    state.searchKey = pad(key, 20);
    index.findKey();
    while (state.keyFound) {
      const std::string record =
          entries.substr(static_cast<std::size_t>(state.currentNode - 1) * 468, 468);
      found.emplace(key, withoutTrailingBlanks(std::string_view(record).substr(20, 20)));
      state.currentNode = state.foundRight;
      index.findKeyFrom();
    }
  }
  return found;
}

enum class Fault { DiskFull, Stop, Cut };

struct FaultPoint {
  const Operation* op;
  Fault fault;
  int change;
  std::size_t cut = 0;  // for a cut: the bytes of the write that are made
};

// What the program shows once the files are opened again, as a reader (an
// export) sees it now: the keys the index reaches, sorted. The reader writes
// nothing.
Keys viewedKeys() {
  PosixFileSystem real;
  FinishedView view(real);
  Trap trap;
  IndexState state;
  KeyIndex index(view, trap, state, kFilingNodeCacheSize);
  index.openIndex();
  RecordFile entries(view.openForReading(kEntryFileName), 468);
  Keys keys;
  std::string record;
  for (const std::int16_t node : index.nodesInKeyOrder()) {
    entries.read(node, record);
    keys.emplace_back(withoutTrailingBlanks(std::string_view(record).substr(0, 20)));
  }
  return sorted(keys);
}

std::string describe(const FaultPoint& p) {
  switch (p.fault) {
    case Fault::DiskFull:
      return "disk full at change " + std::to_string(p.change);
    case Fault::Stop:
      return "stopped after change " + std::to_string(p.change);
    case Fault::Cut:
      return "stopped after " + std::to_string(p.cut) + " bytes of change " +
             std::to_string(p.change);
  }
  return "";
}

class WriteFaults {
 protected:
  // Runs the operation with the fault; returns what the run did to the files.
  std::vector<std::string> runWithFault(Scenario& s, FaultyFileSystem& layer, const FaultPoint& p) {
    s.type(p.op->keys);
    if (p.fault == Fault::Stop || p.fault == Fault::Cut) {
      if (p.fault == Fault::Stop) {
        layer.stopAfterChange(p.change);
      } else {
        layer.stopInsideChange(p.change, p.cut);
      }
      EXPECT_THROW(s.run(), ProgramStopped);
      EXPECT_TRUE(layer.stopped());
    } else {
      layer.failChange(p.change);
      const RunEnd end = s.run();
      EXPECT_FALSE(end.scriptEnded);
      EXPECT_TRUE(layer.failed());
      EXPECT_EQ(s.text(23, 1, 50), "Disk full. No recovery possible. Program aborting.");
    }
    return layer.log();
  }

  void expectWholeAfter(const FaultPoint& p) {
    PosixFileSystem real;
    FaultyFileSystem layer(real);
    Scenario s(layer);
    prepare(*p.op);
    const std::vector<std::string> log = runWithFault(s, layer, p);
    std::string trace;
    for (const std::string& change : log) trace += "\n  " + change;
    SCOPED_TRACE(std::string(p.op->name) + ": " + describe(p) + " of:" + trace);

    const CheckResult left = checkDictionary(readDictionaryFiles(s.dir().path()));
    EXPECT_TRUE(left.whole()) << vocabolo::describe(left);
    const std::string leftBytes = filesOf(s.dir());
    const Keys viewed = viewedKeys();
    EXPECT_EQ(filesOf(s.dir()), leftBytes) << "the reader wrote nothing";

    // The program opens the files again (finishing what the journal holds),
    // then adds one entry more.
    Scenario t;
    for (const char* name : {kEntryFileName, kIndexFileName, kControlFileName, kJournalFileName}) {
      if (s.dir().exists(name)) t.dir().write(name, s.dir().read(name));
    }
    t.run();
    EXPECT_FALSE(t.dir().exists(kJournalFileName));
    const Keys shown = searchedKeys(t.dir());
    const auto outcome = std::find(p.op->outcomes.begin(), p.op->outcomes.end(), shown);
    ASSERT_NE(outcome, p.op->outcomes.end()) << "the search shows an entry too many or too few";
    const std::string count = std::to_string(shown.size());
    EXPECT_EQ(t.text(1, 62, 12), std::string(6 - count.size(), ' ') + count + " WORDS");
    EXPECT_EQ(viewed, shown) << "the reader saw what the next opening leaves";
    const CheckResult reopened = checkDictionary(readDictionaryFiles(t.dir().path()));
    EXPECT_TRUE(reopened.whole()) << vocabolo::describe(reopened);
    EXPECT_EQ(reopened.activeEntries, static_cast<int>(shown.size()));

    // The changed entry keeps its texts under its new key; an equal key
    // added comes after the first.
    std::multimap<std::string, std::string> expected;
    std::map<std::string, int> seen;
    const std::multimap<std::string, std::string> got = gotEntries(shown);
    for (const std::string& key : shown) {
      const std::string second = key == p.op->changedTo ? "it-" + p.op->changedFrom : "it-" + key;
      expected.emplace(key, seen[key]++ == 0 ? second : second + "2");
    }
    if (!p.op->retexted.empty() && got.find(p.op->retexted)->second == "it-H2") {
      // The texts changed in place: the new ones, whole.
      expected.find(p.op->retexted)->second = "it-H2";
    }
    EXPECT_EQ(got, expected);

    Scenario u;
    for (const char* name : {kEntryFileName, kIndexFileName, kControlFileName}) {
      u.dir().write(name, t.dir().read(name));
    }
    u.type(addKeys({"Q", "it-Q"}));
    u.run();
    const CheckResult added = checkDictionary(readDictionaryFiles(u.dir().path()));
    EXPECT_TRUE(added.whole()) << vocabolo::describe(added);
    EXPECT_EQ(searchedKeys(u.dir()), sorted(with(shown, "Q")));
  }
};

// The bytes of each change an operation makes (0 for what is not a write),
// found by running it once.
std::vector<std::size_t> changesOf(const Operation& op) {
  PosixFileSystem real;
  FaultyFileSystem layer(real);
  Scenario s(layer);
  prepare(op);
  s.type(op.keys);
  layer.countChanges();
  s.run();
  return layer.sizes();
}

class EveryPoint : public ::testing::TestWithParam<Operation>, public WriteFaults {};

TEST_P(EveryPoint, LeavesAWholeDictionary) {
  const Operation& op = GetParam();
  const std::vector<std::size_t> changes = changesOf(op);
  ASSERT_GT(changes.size(), 0u);
  for (int k = 1; k <= static_cast<int>(changes.size()); ++k) {
    for (Fault fault : {Fault::Stop, Fault::DiskFull}) expectWholeAfter({&op, fault, k});
    for (const std::size_t cut : cutsInside(changes[std::size_t(k - 1)])) {
      expectWholeAfter({&op, Fault::Cut, k, cut});
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, EveryPoint, ::testing::ValuesIn(operations()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vocabolo::testing

// A change of key in one operation leaves the files exactly as the insertion
// of the new key followed by the deletion of the old one leaves them, also
// where the deletion relinks the new node or the node it hangs under; and a
// step that the handler skips leaves the entry under one key only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "check/dictionary_check.h"
#include "platform/run_time_error.h"
#include "store/data_files.h"
#include "store/journal_format.h"
#include "store/key_index.h"
#include "store/record_file.h"
#include "tests/store/index_fixture.h"
#include "tests/support/faulty_file_system.h"

namespace vocabolo::testing {
namespace {

// Keys inserted in this order make (node numbers after the keys)
//              M1
//        F2          T3
//      B4   H5    P6    W7
//          G8       R9
// and the changed entry's new node is 10.
const std::vector<std::string> kTree = {"M", "F", "T", "B", "H", "P", "W", "G", "R"};
constexpr std::int16_t kNewNode = 10;

using KeyChange = KeyIndex::KeyChange;

struct Case {
  const char* name;
  const char* from;  // the key of the entry changed
  const char* to;
  int newLeft;  // the new node's left link afterwards
  KeyChange outcome = KeyChange::Moved;
  const char* oldKey = nullptr;  // the key the deletion goes by, when not `from`
};

const Case kCases[] = {
    {"ApartFromTheOldNode", "R", "A", 0},
    // The new node hangs under the old one and takes its place.
    {"UnderTheOldLeaf", "B", "C", 0},
    {"UnderTheOldNodeBesideItsChild", "H", "I", 8},
    // The new node hangs under the node the old one's left subtree moves to.
    {"UnderTheLeftmostNode", "F", "G2", 0},
    // The new node is that leftmost node.
    {"AsTheLeftmostNode", "T", "U", 6},
    {"AsTheLeftmostNodeUnderTheRoot", "M", "N", 2},
    // The new node hangs under the old one's parent.
    {"UnderTheOldNodesParent", "G", "I", 0},
    {"ToAnEqualKey", "B", "H", 0},
    // The old node is not on its key's path: only the insertion is made.
    {"OldNodeOffItsPath", "H", "Z", 0, KeyChange::OldKeptNotFound, "Q"},
};

// Tests are named after their case; so are their parameters in messages.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

std::string entryRecord(const std::string& key, const std::string& text) {
  std::string record = padded(key, kKeyLength) + padded(text, 20);
  record.resize(468, ' ');
  return record;
}

struct Result {
  std::string entries, index, control;
  IndexState state;
};

// A key index on the files of `layer` with the tree above, its entries
// attached.
class Dictionary {
 public:
  explicit Dictionary(FileSystem& files)
      : index_(files, trap_, state, kFilingNodeCacheSize),
        entries_(files.openOrCreate(kEntryFileName), 468) {
    index_.attachEntryFile(&entries_);
    index_.openIndex();
    for (const std::string& key : kTree) {
      state.searchKey = padded(key, kKeyLength);
      EXPECT_TRUE(index_.insertKey(entryRecord(key, "it-" + key)));
    }
  }

  // Finds the entry to change, as Get does, and asks for the new key.
  void fetch(const Case& c) {
    state.searchKey = padded(c.from, kKeyLength);
    index_.findKey();
    ASSERT_TRUE(state.keyFound);
    oldKey_ = padded(c.oldKey != nullptr ? c.oldKey : c.from, kKeyLength);
    state.searchKey = padded(c.to, kKeyLength);
  }
  std::string moved(const Case& c) const { return entryRecord(c.to, std::string("it-") + c.from); }

  KeyChange changeKey(const Case& c) { return index_.changeKey(oldKey_, moved(c), 0); }

  // The same change as two operations.
  bool insertThenDelete(const Case& c) {
    const std::int16_t old = state.currentNode;
    EXPECT_TRUE(index_.insertKey(moved(c)));
    state.searchKey = oldKey_;
    state.currentNode = old;
    return index_.deleteKey();
  }

  // The nodes that findKey and findKeyFrom step through.
  std::vector<int> found(const std::string& key) {
    std::vector<int> nodes;
    state.searchKey = padded(key, kKeyLength);
    index_.findKey();
    while (state.keyFound) {
      nodes.push_back(state.currentNode);
      state.currentNode = state.foundRight;
      index_.findKeyFrom();
    }
    return nodes;
  }

  KeyIndex& index() { return index_; }
  void install(ErrorHandler& handler) { trap_.install(handler); }

  IndexState state;

 private:
  Trap trap_;
  KeyIndex index_;
  RecordFile entries_;
  std::string oldKey_;
};

Result filesOf(const TempDir& dir, const IndexState& state) {
  return {dir.read(kEntryFileName), dir.read(kIndexFileName), dir.read(kControlFileName), state};
}

Result afterTwoOperations(const Case& c) {
  TempDir dir;
  PosixFileSystem files;
  Dictionary d(files);
  d.fetch(c);
  EXPECT_EQ(d.insertThenDelete(c), c.outcome == KeyChange::Moved);
  return filesOf(dir, d.state);
}

class OneStep : public ::testing::TestWithParam<Case> {};

TEST_P(OneStep, LeavesTheBytesOfAnInsertionAndADeletion) {
  const Case& c = GetParam();
  const Result expected = afterTwoOperations(c);

  TempDir dir;
  PosixFileSystem files;
  Dictionary d(files);
  d.fetch(c);
  const std::string newKey = d.state.searchKey;
  ASSERT_EQ(d.changeKey(c), c.outcome);
  EXPECT_EQ(d.state.currentNode, kNewNode);
  EXPECT_EQ(d.state.searchKey, newKey);
  EXPECT_FALSE(dir.exists(kJournalFileName));
  const Result got = filesOf(dir, d.state);
  EXPECT_TRUE(got.entries == expected.entries) << "the entry file differs";
  EXPECT_TRUE(got.index == expected.index) << "the index file differs";
  EXPECT_TRUE(got.control == expected.control) << "the control record differs";
  EXPECT_EQ(got.state.rootNode, expected.state.rootNode);
  EXPECT_EQ(got.state.nodesUsed, expected.state.nodesUsed);
  EXPECT_EQ(got.state.activeCount, expected.state.activeCount);
  EXPECT_EQ(got.state.nextNode, expected.state.nextNode);
  EXPECT_EQ(decodeIndexNode(got.index.substr((kNewNode - 1) * kNodeLength, kNodeLength)).left,
            c.newLeft);

  const std::vector<int> found = d.found(c.to);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.back(), kNewNode);
  if (c.outcome == KeyChange::Moved) {
    const CheckResult check = checkDictionary(readDictionaryFiles(dir.path()));
    EXPECT_TRUE(check.whole()) << describe(check);
    EXPECT_EQ(check.activeEntries, static_cast<int>(kTree.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, OneStep, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Every change to the files that a key change makes fails in turn, and the
// handler skips it. Before the journal is whole nothing in use has changed;
// after, the writes left unmade are made before the next search.
TEST(OneStepSkipped, EveryChangeLeavesTheEntryUnderOneKey) {
  const Case& c = kCases[2];  // "H" to "I", under the old node
  int changes = 0;
  {
    TempDir dir;
    PosixFileSystem real;
    FaultyFileSystem layer(real);
    Dictionary d(layer);
    d.fetch(c);
    layer.countChanges();
    ASSERT_EQ(d.changeKey(c), KeyChange::Moved);
    changes = layer.changes();
  }
  ASSERT_GT(changes, 0);
  for (int k = 1; k <= changes; ++k) {
    SCOPED_TRACE("change " + std::to_string(k) + " skipped");
    TempDir dir;
    PosixFileSystem real;
    FaultyFileSystem layer(real);
    RecordingHandler handler;
    Dictionary d(layer);
    d.install(handler);
    d.fetch(c);
    const std::string indexBefore = dir.read(kIndexFileName).substr(0, kTree.size() * kNodeLength);
    const std::string controlBefore = dir.read(kControlFileName);
    layer.failChange(k, err::kDeviceIo);
    const KeyChange outcome = d.changeKey(c);
    ASSERT_EQ(handler.seen.size(), 1u);
    if (outcome == KeyChange::NotWritten) {
      EXPECT_EQ(d.state.currentNode, 5);
      EXPECT_TRUE(dir.read(kIndexFileName).substr(0, kTree.size() * kNodeLength) == indexBefore);
      EXPECT_TRUE(dir.read(kControlFileName) == controlBefore);
    } else {
      EXPECT_EQ(outcome, KeyChange::Moved);
    }
    const bool moved = outcome == KeyChange::Moved;
    EXPECT_EQ(d.found("H").size(), moved ? 0u : 1u);
    EXPECT_EQ(d.found("I").size(), moved ? 1u : 0u);
    EXPECT_FALSE(d.index().hasUnfinishedWrites());
    EXPECT_FALSE(dir.exists(kJournalFileName));
    const CheckResult check = checkDictionary(readDictionaryFiles(dir.path()));
    EXPECT_TRUE(check.whole()) << describe(check);
  }
}

}  // namespace
}  // namespace vocabolo::testing

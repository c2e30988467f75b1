// The key index tree, with the filing program's cache of one node and the
// report's of 400; after every test the cache must equal the index file.
#include "store/key_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "tests/store/index_fixture.h"

namespace vocabolo {
namespace {

using namespace std::string_literals;
using Keys = std::vector<std::string>;

// Makes the last part of a test name, such as Cache400, from letters and digits alone, since
// GoogleTest does not accept blanks or punctuation there.
std::string cacheName(int size) {
  return "Cache" + std::to_string(size);
}

// The parameter is the node cache size. SetUp opens a new index with it, so the tests begin with
// an empty tree, and those that prepare files by hand close the index first and open it again.
class KeyIndexTest : public ::testing::TestWithParam<int>, public testing::IndexFixture {
 protected:
  void SetUp() override { openIndex(GetParam()); }
  void TearDown() override {
    // Deleting from an empty tree leaves the index closed, and then there is no open cache to
    // compare with the file.
    if (index->isOpen()) expectCacheEqualsFile();
  }
};

INSTANTIATE_TEST_SUITE_P(CacheSizes, KeyIndexTest,
                         ::testing::Values(kFilingNodeCacheSize, kReportNodeCacheSize),
                         [](const auto& test) { return cacheName(test.param); });

TEST_P(KeyIndexTest, KeysBranchLeftAndRightFromTheFirst) {
  EXPECT_TRUE(dir.exists(kIndexFileName));
  EXPECT_TRUE(dir.exists(kControlFileName));
  EXPECT_EQ(state.nextNode, 1);

  EXPECT_EQ(insert("B"), 1);
  // Three 16-bit numbers, low byte first: root node 1, nodes used 1, active entries 1. The 50
  // bytes after them are reserved.
  EXPECT_EQ(dir.read(kControlFileName), "\x01\x00\x01\x00\x01\x00"s + std::string(50, '\0'));
  EXPECT_EQ(insert("A"), 2);
  EXPECT_EQ(insert("C"), 3);
  const std::string blanks(19, ' ');
  // A node takes 25 bytes: left link, right link, the key padded to 20 characters, and the status.
  // The "A" after the blanks is the active status, not a key. "B" links to node 2 on the left and
  // node 3 on the right; the zero links of the other two mean no child.
  EXPECT_EQ(dir.read(kIndexFileName), "\x02\x00\x03\x00"s + "B" + blanks + "A" +      //
                                          "\x00\x00\x00\x00"s + "A" + blanks + "A" +  //
                                          "\x00\x00\x00\x00"s + "C" + blanks + "A");
  EXPECT_EQ(dir.read(kControlFileName), "\x01\x00\x03\x00\x03\x00"s + std::string(50, '\0'));

  EXPECT_EQ(findAll("A"), std::vector<int>{2});
  EXPECT_EQ(findAll("C"), std::vector<int>{3});
  EXPECT_TRUE(findAll("b").empty()) << "no case folding";
  EXPECT_TRUE(findAll("BB").empty());
  // "BB" sorts after "B", so the search goes right to node 3, "C", whose left link is 0.
  EXPECT_EQ(state.currentNode, 3) << "a failed search stops at the last node it examined";
}

TEST_P(KeyIndexTest, EqualKeysFollowOneAnotherToTheRight) {
  // The nodes are DOG 1, CAT 2, CAT 3, EMU 4, CAT 5. An equal key goes to the right, so the last
  // CAT passes 1, 2 and 3 and hangs on the right of 3.
  for (const char* key : {"DOG", "CAT", "CAT", "EMU", "CAT"}) insert(key);
  EXPECT_EQ(node(2).right, 3);
  EXPECT_EQ(node(3).right, 5);
  EXPECT_EQ(node(1).right, 4);

  state.searchKey = padded("CAT", kKeyLength);
  index->findKey();
  EXPECT_TRUE(state.keyFound);
  EXPECT_EQ(state.currentNode, 2);
  // The right link of the match is where a search for the next equal key goes on.
  EXPECT_EQ(state.foundRight, 3);

  EXPECT_EQ(findAll("CAT"), (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(state.currentNode, 0) << "the last one's right link ended the search";
}

// Files written by hand, where a node with the key but not active is still
// linked: a deleted one is passed to the right, where later equal keys are;
// any other status to the left.
TEST_P(KeyIndexTest, SearchPassesNodesThatAreNotActive) {
  struct Case {
    char status;
    int found;
  };
  const Case kCases[] = {{kNodeDeleted, 2}, {'\0', 3}, {kNodeActive, 1}};
  for (const Case& c : kCases) {
    // The index is closed before its files are replaced, so that opening it again loads the new
    // bytes and not what it held in memory.
    index->close();
    // The root has node 3 on its left and node 2 on its right, all with the same key, so the
    // number found first tells which way the search left the root.
    dir.write(kIndexFileName, testing::nodeBytes(3, 2, "CAT", c.status) +
                                  testing::nodeBytes(0, 0, "CAT") +
                                  testing::nodeBytes(0, 0, "CAT"));
    dir.write(kControlFileName, testing::controlBytes(1, 3, 3));
    openIndex(GetParam());
    EXPECT_EQ(findAll("CAT").front(), c.found) << "status " << int{c.status};
  }
}

TEST_P(KeyIndexTest, NumberingStartsAgainWhenTheTreeIsEmpty) {
  insert("A");
  insert("B");
  EXPECT_TRUE(remove("A", 1));
  EXPECT_TRUE(remove("B", 2));
  EXPECT_EQ(control().rootNode, 0);
  EXPECT_EQ(control().nodesUsed, 2);
  EXPECT_EQ(control().activeCount, 0);

  // With root 0 the insertion starts again at node 1 and sets the nodes used back to 1, although
  // the file still holds two nodes. That is why "D" then gets number 2.
  EXPECT_EQ(insert("C"), 1);
  EXPECT_EQ(dir.read(kIndexFileName).substr(0, 25), "\0\0\0\0C"s + std::string(19, ' ') + "A");
  EXPECT_EQ(node(2).status, kNodeDeleted) << "the old node 2 stays until it is overwritten";
  EXPECT_EQ(insert("D"), 2);
  EXPECT_EQ(node(2).status, kNodeActive);
  EXPECT_EQ(node(1).right, 2);
  EXPECT_EQ(control().rootNode, 1);
  EXPECT_EQ(control().nodesUsed, 2);
  EXPECT_EQ(control().activeCount, 2);
  EXPECT_EQ(findAll("B"), std::vector<int>{});
}

TEST_P(KeyIndexTest, NodeOffTheSearchPathIsNotDeleted) {
  insert("A");
  insert("B");
  insert("A");  // node 3, under B's left
  const std::string indexBefore = dir.read(kIndexFileName);
  const std::string controlBefore = dir.read(kControlFileName);
  struct Case {
    const char* key;
    std::int16_t node;
  };
  // Right key, wrong node; a key whose path ends elsewhere; a node never used.
  const Case kCases[] = {{"B", 1}, {"A", 2}, {"Q", 2}, {"A", 0}};
  // Lying on the path is not enough: the walk for "A" runs through nodes 1, 2 and 3, but node 2
  // holds "B". Both key and number must match. Node 0 must not match either, though the path ends
  // in a zero link.
  for (const Case& c : kCases) {
    EXPECT_FALSE(remove(c.key, c.node)) << c.key << " at " << c.node;
    EXPECT_EQ(state.currentNode, c.node);
  }
  EXPECT_TRUE(dir.read(kIndexFileName) == indexBefore);
  EXPECT_TRUE(dir.read(kControlFileName) == controlBefore);
  EXPECT_EQ(state.activeCount, 3);
  EXPECT_EQ(findAll("A"), (std::vector<int>{1, 3}));
}

TEST_P(KeyIndexTest, DeletingFromAnEmptyTreeEndsTheProgram) {
  insert("A");
  ASSERT_TRUE(remove("A", 1));
  // An empty tree is not reported as a key not found: the deletion throws instead of returning
  // false.
  EXPECT_THROW(remove("A", 1), ProgramEnd);
  EXPECT_FALSE(index->isOpen());
}

TEST_P(KeyIndexTest, DeleteTakesTheTreeFromTheControlFile) {
  insert("A");
  insert("B");
  // From root 2 in memory the walk for "A" would go left from "B" and find nothing. The deletion
  // succeeds because it starts at root 1 from the file, and the count becomes 2 - 1, not 7 - 1.
  state.rootNode = 2;  // memory no longer agrees with the file
  state.activeCount = 7;
  state.nextNode = 9;
  ASSERT_TRUE(remove("A", 1));
  EXPECT_EQ(state.rootNode, 2);
  EXPECT_EQ(state.activeCount, 1);
  EXPECT_EQ(state.nextNode, 9) << "nextNode is not recomputed";
  EXPECT_EQ(control().rootNode, 2);
  EXPECT_EQ(control().nodesUsed, 2);
  EXPECT_EQ(control().activeCount, 1);
}

TEST_P(KeyIndexTest, ReopeningLoadsTheControlRecordAndKeepsItsReservedBytes) {
  for (const char* key : {"M", "F", "T"}) insert(key);
  ASSERT_TRUE(remove("F", 2));
  index->close();
  std::string map = dir.read(kControlFileName);
  // The reserved bytes are changed while the index is closed, so that opening it reads them; the
  // insertion below must write them back unchanged.
  std::fill(map.begin() + kControlReservedOffset, map.end(), '\x55');
  dir.write(kControlFileName, map);

  openIndex(GetParam());
  EXPECT_EQ(state.rootNode, 1);
  EXPECT_EQ(state.nodesUsed, 3);
  EXPECT_EQ(state.activeCount, 2);
  EXPECT_EQ(state.nextNode, 4);
  // The number of a deleted node is not used again while the tree has entries: "A" gets 3 + 1,
  // although it hangs where "F" did.
  EXPECT_EQ(insert("A"), 4);
  EXPECT_EQ(node(1).left, 4) << "F's place was free again";
  EXPECT_EQ(findAll("T"), std::vector<int>{3});
  EXPECT_EQ(dir.read(kControlFileName), "\x01\x00\x04\x00\x03\x00"s + std::string(50, '\x55'));
}

TEST_P(KeyIndexTest, EmptyIndexFileIgnoresTheControlFile) {
  index->close();
  // Nothing has been inserted, so the index file has no bytes. These counts would be refused as
  // damage if it held a single node.
  dir.write(kControlFileName, testing::controlBytes(5, 5, 5));
  openIndex(GetParam());
  EXPECT_EQ(state.rootNode, 0);
  EXPECT_EQ(state.nodesUsed, 0);
  EXPECT_EQ(state.activeCount, 0);
  EXPECT_EQ(state.nextNode, 1);
  EXPECT_EQ(insert("A"), 1);
  EXPECT_EQ(control().rootNode, 1);
  EXPECT_EQ(control().nodesUsed, 1);
  EXPECT_EQ(control().activeCount, 1);
}

TEST_P(KeyIndexTest, ReportReadsTheControlFileAfreshEachTime) {
  for (const char* key : {"M", "F", "T"}) insert(key);
  index->close();
  openIndex(GetParam(), ControlFileUse::ReadAndClose);
  EXPECT_EQ(state.nodesUsed, 3);
  EXPECT_EQ(findAll("F"), std::vector<int>{2});

  // The count differs from the three active nodes in the index, so a 2 can come from the control
  // file alone.
  dir.write(kControlFileName, testing::controlBytes(1, 3, 2));
  index->reloadControlRecord();
  EXPECT_EQ(state.activeCount, 2);
}

// Deletion: each case builds a tree, deletes one node and checks the links
// it changed, the keys still reachable in order, and the deleted node.
struct DeleteCase {
  const char* name;
  Keys keys;  // inserted in this order: key i is node i + 1
  // Node numbers start at 1, so the key to delete is keys[target - 1].
  std::int16_t target;
  std::int16_t root;                             // afterwards
  Keys inOrder;                                  // afterwards
  std::vector<std::tuple<int, int, int>> links;  // node, left, right afterwards
};

// A node with one child is replaced by that child. With two, the right child moves up and the left
// subtree goes under the leftmost node of the right one: in TwoChildrenAsLeftChild, H (4) takes
// F's place under M and gets A (3) on its left.
const DeleteCase kDeleteCases[] = {
    {"Leaf", {"B", "A", "C"}, 2, 1, {"B", "C"}, {{1, 0, 3}}},
    {"RootWithRightChildOnly", {"B", "C"}, 1, 2, {"C"}, {}},
    {"RootWithLeftChildOnly", {"B", "A"}, 1, 2, {"A"}, {}},
    {"OnlyNode", {"CAT"}, 1, 0, {}, {}},
    // T has P and X below it; X moves up and P hangs under U, the leftmost
    // node of X's subtree (X -> V -> U).
    {"TwoChildren",
     {"M", "F", "T", "P", "X", "N", "R", "V", "U"},
     3,
     1,
     {"F", "M", "N", "P", "R", "U", "V", "X"},
     {{1, 2, 5}, {9, 4, 0}, {5, 8, 0}, {4, 6, 7}}},
    {"TwoChildrenAsLeftChild", {"M", "F", "A", "H"}, 2, 1, {"A", "H", "M"}, {{1, 4, 0}, {4, 3, 0}}},
    {"FirstOfEqualKeys", {"DOG", "CAT", "CAT", "CAT"}, 2, 1, {"CAT", "CAT", "DOG"}, {{1, 3, 0}}},
    {"MiddleOfEqualKeys", {"CAT", "CAT", "CAT"}, 2, 1, {"CAT", "CAT"}, {{1, 0, 3}}},
};

class DeleteTest : public ::testing::TestWithParam<std::tuple<int, DeleteCase>>,
                   public testing::IndexFixture {};

TEST_P(DeleteTest, UnlinksTheNodeAndMarksIt) {
  const auto& [cacheSize, c] = GetParam();
  openIndex(cacheSize);
  for (const std::string& key : c.keys) insert(key);
  const std::string key = c.keys[static_cast<std::size_t>(c.target - 1)];
  // Read before the deletion, which may change the node's status but not its key or its own links.
  IndexNode before = node(c.target);

  ASSERT_TRUE(remove(key, c.target));
  EXPECT_EQ(state.currentNode, c.target);
  const auto count = static_cast<std::int16_t>(c.keys.size());
  EXPECT_EQ(control().rootNode, c.root);
  // A deletion lowers the active count but not the nodes used: after OnlyNode they are 0 and 1.
  EXPECT_EQ(control().nodesUsed, count);
  EXPECT_EQ(control().activeCount, count - 1);
  EXPECT_EQ(state.activeCount, count - 1);
  EXPECT_EQ(keysInOrder(), c.inOrder);
  for (const auto& [n, left, right] : c.links) {
    EXPECT_EQ(node(n).left, left) << "node " << n;
    EXPECT_EQ(node(n).right, right) << "node " << n;
  }
  const IndexNode after = node(c.target);
  EXPECT_EQ(after.status, kNodeDeleted);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.key, before.key);

  // Every remaining entry is still found, as often as it is there.
  for (const std::string& k : c.inOrder) {
    // Equal keys must all turn up: after FirstOfEqualKeys, "CAT" is found twice, at nodes 3 and 4,
    // and not at the deleted node 2.
    const std::vector<int> found = findAll(k);
    EXPECT_EQ(found.size(),
              static_cast<std::size_t>(std::count(c.inOrder.begin(), c.inOrder.end(), k)))
        << k;
    EXPECT_EQ(std::count(found.begin(), found.end(), c.target), 0) << k;
  }
  // This class has no TearDown that compares the cache, so the test does it itself.
  expectCacheEqualsFile();
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteTest,
                         ::testing::Combine(::testing::Values(kFilingNodeCacheSize,
                                                              kReportNodeCacheSize),
                                            ::testing::ValuesIn(kDeleteCases)),
                         [](const auto& test) {
                           return std::string(std::get<1>(test.param).name) + "_" +
                                  cacheName(std::get<0>(test.param));
                         });

}  // namespace
}  // namespace vocabolo

// Damaged or impossible index files: every operation stops with an internal
// error (51) at the step's location code, raised inside the trap so that the
// handler in force reports it, and nothing is written. A full index refuses a
// new key with a numeric overflow (6).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "store/key_index.h"
#include "store/record_file.h"
#include "store/store_locations.h"
#include "tests/store/index_fixture.h"

namespace vocabolo {
namespace {

using testing::controlBytes;
using testing::IndexFixture;
using testing::nodeBytes;
using testing::RecordingHandler;

enum class Operation { Open, Find, FindFrom, Insert, Delete };

struct DamageCase {
  const char* name;
  std::string index;                    // bytes of VOCABOLO.ISI
  std::optional<std::string> map;       // bytes of VOCABOLO.MAP; none: no file
  std::optional<std::string> mapLater;  // VOCABOLO.MAP spoiled after opening
  Operation operation;
  const char* key;
  std::int16_t node;  // currentNode for FindFrom and Delete
  int location;
};

// Node 1 "A" and node 2 "B" linked to each other on the right.
const std::string kCircle = nodeBytes(0, 2, "A") + nodeBytes(0, 1, "B");
// M with F and T below it; T's left chain P -> T runs in a circle.
const std::string kLeftCircle =
    nodeBytes(2, 3, "M") + nodeBytes(0, 0, "F") + nodeBytes(4, 0, "T") + nodeBytes(3, 0, "P");
const std::string kOneNode = nodeBytes(0, 0, "A");

const DamageCase kDamageCases[] = {
    {"CircleWhileFinding", kCircle, controlBytes(1, 2, 2), std::nullopt, Operation::Find, "C", 0,
     loc::kFindReadNode},
    {"CircleWhileInserting", kCircle, controlBytes(1, 2, 2), std::nullopt, Operation::Insert, "C",
     0, loc::kInsertWalk},
    {"CircleWhileDeleting", kCircle, controlBytes(1, 2, 2), std::nullopt, Operation::Delete, "C", 2,
     loc::kDeleteWalk},
    {"CircleBelowADeletedNode", kLeftCircle, controlBytes(1, 4, 4), std::nullopt, Operation::Delete,
     "M", 1, loc::kDeleteReadNode},
    {"LinkPastTheEnd", nodeBytes(7, 0, "B"), controlBytes(1, 1, 1), std::nullopt, Operation::Find,
     "A", 0, loc::kFindReadNode},
    {"NegativeLink", nodeBytes(0, -2, "A"), controlBytes(1, 1, 1), std::nullopt, Operation::Insert,
     "B", 0, loc::kInsertWalk},
    {"LinkPastTheEndOfANodeToDelete", nodeBytes(0, 9, "A"), controlBytes(1, 1, 1), std::nullopt,
     Operation::Delete, "A", 1, loc::kDeleteWalk},
    {"StartPastTheEnd", kOneNode, controlBytes(1, 1, 1), std::nullopt, Operation::FindFrom, "A", 5,
     loc::kFindReadNode},
    {"ShortControlRecord", kOneNode, std::string(10, '\0'), std::nullopt, Operation::Open, "", 0,
     loc::kOpenIndex},
    {"MissingControlFile", kOneNode, std::nullopt, std::nullopt, Operation::Open, "", 0,
     loc::kOpenIndex},
    {"RootPastNodesUsed", kOneNode + kOneNode, controlBytes(2, 1, 1), std::nullopt, Operation::Open,
     "", 0, loc::kOpenIndex},
    {"MoreNodesUsedThanInTheFile", kOneNode, controlBytes(1, 2, 1), std::nullopt, Operation::Open,
     "", 0, loc::kOpenIndex},
    {"MoreActiveThanUsed", kOneNode, controlBytes(1, 1, 2), std::nullopt, Operation::Open, "", 0,
     loc::kOpenIndex},
    {"NegativeCount", kOneNode, controlBytes(1, 1, -1), std::nullopt, Operation::Open, "", 0,
     loc::kOpenIndex},
    {"EmptyTreeThatCountsEntries", kOneNode, controlBytes(0, 1, 1), std::nullopt, Operation::Open,
     "", 0, loc::kOpenIndex},
    {"ControlFileSpoiledBeforeADelete", kOneNode, controlBytes(1, 1, 1), controlBytes(1, 5, 1),
     Operation::Delete, "A", 1, loc::kDeleteWalk},
};

class DamageTest : public ::testing::TestWithParam<std::tuple<int, bool, DamageCase>>,
                   public IndexFixture {
 protected:
  // Runs the case's operation; the files are opened first unless opening is
  // what fails.
  void run(const DamageCase& c, int cacheSize) {
    if (c.operation == Operation::Open) {
      openIndex(cacheSize);
      return;
    }
    openIndex(cacheSize);
    if (c.mapLater) dir.write(kControlFileName, *c.mapLater);
    state.searchKey = padded(c.key, kKeyLength);
    state.currentNode = c.node;
    switch (c.operation) {
      case Operation::Find:
        index->findKey();
        break;
      case Operation::FindFrom:
        index->findKeyFrom();
        break;
      case Operation::Insert:
        index->insertKey();
        break;
      case Operation::Delete:
        EXPECT_FALSE(index->deleteKey());
        break;
      case Operation::Open:
        break;
    }
  }
};

TEST_P(DamageTest, StopsWithAnInternalErrorAndWritesNothing) {
  const auto& [cacheSize, withHandler, c] = GetParam();
  dir.write(kIndexFileName, c.index);
  if (c.map) dir.write(kControlFileName, *c.map);
  RecordingHandler handler;
  if (withHandler) trap.install(handler);
  const std::string mapBefore = c.mapLater.value_or(c.map.value_or(""));

  if (withHandler) {
    run(c, cacheSize);  // the handler skips the failed step
    EXPECT_EQ(handler.seen, (std::vector<std::pair<int, int>>{{err::kInternal, c.location}}));
  } else {
    try {
      run(c, cacheSize);
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code(), err::kInternal) << error.what();
    }
  }
  EXPECT_TRUE(dir.read(kIndexFileName) == c.index);
  EXPECT_TRUE(dir.read(kControlFileName) == mapBefore);
  if (c.operation == Operation::Open) {
    // Nothing of the damaged record was taken over.
    EXPECT_EQ(state.rootNode, 0);
    EXPECT_EQ(state.nodesUsed, 0);
    EXPECT_EQ(state.activeCount, 0);
    EXPECT_EQ(state.nextNode, 1);
  }
  if (c.operation == Operation::Find || c.operation == Operation::FindFrom) {
    EXPECT_FALSE(state.keyFound);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageTest,
                         ::testing::Combine(::testing::Values(kFilingNodeCacheSize,
                                                              kReportNodeCacheSize),
                                            ::testing::Bool(), ::testing::ValuesIn(kDamageCases)),
                         [](const auto& test) {
                           return std::string(std::get<2>(test.param).name) + "_Cache" +
                                  std::to_string(std::get<0>(test.param)) +
                                  (std::get<1>(test.param) ? "_Handled" : "_Unhandled");
                         });

// The index has lost count of the entries (cut to nothing, or its root and
// count zeroed): the record a new entry would fill holds one already. It is
// an internal error, and not a byte is written, whether the index writes the
// entry itself or its caller does.
TEST(LostCount, AnEntryRecordAlreadyFilledIsNeverWrittenOver) {
  struct Case {
    const char* name;
    std::string index, control;
    bool entryFileAttached;
  };
  const std::string twoNodes = nodeBytes(0, 2, "A") + nodeBytes(0, 0, "B");
  const Case kCases[] = {
      {"IndexCutToNothing", "", controlBytes(1, 2, 2), true},
      {"RootAndCountZeroed", twoNodes, controlBytes(0, 2, 0), true},
      {"RootAndCountZeroedCallerWrites", twoNodes, controlBytes(0, 2, 0), false},
      {"NodesUsedBelowTheEntries", twoNodes.substr(0, 25), controlBytes(1, 1, 1), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    IndexFixture f;
    const std::string entries = padded("A", 468) + padded("B", 468);
    f.dir.write(kEntryFileName, entries);
    f.dir.write(kIndexFileName, c.index);
    f.dir.write(kControlFileName, c.control);
    RecordingHandler handler;
    f.trap.install(handler);
    RecordFile entryFile(f.files.openOrCreate(kEntryFileName), 468);
    f.index = std::make_unique<KeyIndex>(f.files, f.trap, f.state, kFilingNodeCacheSize);
    if (c.entryFileAttached) f.index->attachEntryFile(&entryFile);
    f.index->openIndex();
    ASSERT_TRUE(handler.seen.empty());

    f.state.searchKey = padded("C", kKeyLength);
    EXPECT_FALSE(f.index->insertKey(padded("C", 468)));
    EXPECT_EQ(handler.seen, (std::vector<std::pair<int, int>>{{err::kInternal, loc::kInsertWalk}}));
    EXPECT_TRUE(f.dir.read(kEntryFileName) == entries);
    EXPECT_TRUE(f.dir.read(kIndexFileName) == c.index);
    EXPECT_TRUE(f.dir.read(kControlFileName) == c.control);
  }
}

// An index of 32766 nodes: the root "M" alone, the rest never used.
class FullIndexTest : public ::testing::TestWithParam<bool>, public IndexFixture {
 protected:
  void SetUp() override {
    dir.write(kIndexFileName, nodeBytes(0, 0, "M") + std::string(32765 * kNodeLength, '\0'));
    dir.write(kControlFileName, controlBytes(1, 32766, 1));
    if (GetParam()) trap.install(handler);
    openIndex(kFilingNodeCacheSize);
  }
  RecordingHandler handler;
};

TEST_P(FullIndexTest, TheLastNodeIsNumber32767AndThenTheIndexIsFull) {
  EXPECT_EQ(insert("Z"), 32767);
  EXPECT_EQ(node(1).right, 32767);
  EXPECT_EQ(control().nodesUsed, 32767);
  const std::string indexBefore = dir.read(kIndexFileName);
  const std::string controlBefore = dir.read(kControlFileName);

  state.searchKey = padded("A", kKeyLength);
  if (GetParam()) {
    index->insertKey();
    EXPECT_EQ(handler.seen, (std::vector<std::pair<int, int>>{{err::kOverflow, loc::kInsertWalk}}));
  } else {
    try {
      index->insertKey();
      ADD_FAILURE() << "no overflow";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code(), err::kOverflow);
    }
  }
  EXPECT_EQ(state.nodesUsed, 32767);
  EXPECT_EQ(state.currentNode, 32767);
  EXPECT_TRUE(dir.read(kIndexFileName) == indexBefore);
  EXPECT_TRUE(dir.read(kControlFileName) == controlBefore);
}

TEST_P(FullIndexTest, AnEmptiedFullIndexStartsAgainAtOne) {
  insert("Z");
  ASSERT_TRUE(remove("M", 1));
  ASSERT_TRUE(remove("Z", 32767));
  EXPECT_EQ(insert("A"), 1);
  EXPECT_EQ(control().rootNode, 1);
  EXPECT_EQ(control().nodesUsed, 1);
  EXPECT_TRUE(handler.seen.empty());
}

INSTANTIATE_TEST_SUITE_P(Handlers, FullIndexTest, ::testing::Bool(), [](const auto& test) {
  return std::string(test.param ? "Handled" : "Unhandled");
});

}  // namespace
}  // namespace vocabolo

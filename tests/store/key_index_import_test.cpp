// A list of entries added to the key index in one operation, and the whole
// tree walked in key order; with both caches, which must equal the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run_time_error.h"
#include "store/key_index.h"
#include "store/record_file.h"
#include "tests/store/index_fixture.h"

namespace vocabolo {
namespace {

using Keys = std::vector<std::string>;

class ImportTest : public ::testing::TestWithParam<int>, public testing::IndexFixture {
 protected:
  void SetUp() override {
    openIndex(GetParam());
    entries = std::make_unique<RecordFile>(files.openOrCreate(kEntryFileName), 468);
    index->attachEntryFile(entries.get());
  }
  void TearDown() override { expectCacheEqualsFile(); }

  // Records of 468 bytes back to back: the key, then the text in field 2.
  static std::string records(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string out;
    for (const auto& [key, text] : rows) {
      std::string record = padded(key, 20) + padded(text, 20);
      record.resize(468, ' ');
      out += record;
    }
    return out;
  }

  std::string textOf(int node) const {
    const std::string record =
        dir.read(kEntryFileName).substr(std::size_t(node - 1) * 468 + 20, 20);
    return record.substr(0, record.find_last_not_of(' ') + 1);
  }

  std::unique_ptr<RecordFile> entries;
};

INSTANTIATE_TEST_SUITE_P(CacheSizes, ImportTest,
                         ::testing::Values(kFilingNodeCacheSize, kReportNodeCacheSize),
                         [](const auto& test) { return "Cache" + std::to_string(test.param); });

TEST_P(ImportTest, EntriesAreNumberedInTheListsOrderAndEqualKeysFollowTheOldOnes) {
  for (const char* key : {"M", "F", "T", "H"}) insert(key);
  ASSERT_TRUE(
      index->importEntries(records({{"H", "first"}, {"A", "a"}, {"H", "second"}, {"Z", "z"}})));

  EXPECT_EQ(state.nodesUsed, 8);
  EXPECT_EQ(state.activeCount, 8);
  EXPECT_EQ(state.nextNode, 9);
  const ControlValues control = this->control();
  EXPECT_EQ(control.nodesUsed, 8);
  EXPECT_EQ(control.activeCount, 8);
  EXPECT_EQ(control.rootNode, 1);
  EXPECT_EQ(keysInOrder(), (Keys{"A", "F", "H", "H", "H", "M", "T", "Z"}));
  // Get steps through the old "H", then the list's in the list's order.
  EXPECT_EQ(findAll("H"), (std::vector<int>{4, 5, 7}));
  EXPECT_EQ(textOf(5), "first");
  EXPECT_EQ(textOf(7), "second");
  EXPECT_EQ(findAll("Z"), std::vector<int>{8});
  EXPECT_FALSE(dir.exists(kJournalFileName));

  std::vector<std::int16_t> order = index->nodesInKeyOrder();
  EXPECT_EQ(order, (std::vector<std::int16_t>{6, 2, 4, 5, 7, 1, 3, 8}));
}

TEST_P(ImportTest, AnEmptiedTreeIsNumberedFromOneAgain) {
  insert("B");
  insert("C");
  ASSERT_TRUE(remove("B", 1));
  ASSERT_TRUE(remove("C", 2));
  ASSERT_TRUE(index->importEntries(records({{"Y", "y"}, {"X", "x"}})));
  // "Y", the upper middle of the two sorted keys, is linked first.
  EXPECT_EQ(control().rootNode, 1);
  EXPECT_EQ(node(1).left, 2);
  EXPECT_EQ(control().nodesUsed, 2);
  EXPECT_EQ(keysInOrder(), (Keys{"X", "Y"}));
  EXPECT_EQ(findAll("Y"), std::vector<int>{1});
}

TEST_P(ImportTest, ASortedListMakesABalancedTree) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (char c = 'A'; c < 'A' + 15; ++c) rows.emplace_back(std::string(1, c), "");
  ASSERT_TRUE(index->importEntries(records(rows)));
  // A B C ... O: H at the root, D and L below it, and so on.
  EXPECT_EQ(control().rootNode, 8);
  EXPECT_EQ(node(8).left, 4);
  EXPECT_EQ(node(8).right, 12);
  EXPECT_EQ(node(4).left, 2);
  EXPECT_EQ(node(2).left, 1);
  EXPECT_EQ(node(1).left, 0);
  EXPECT_EQ(node(1).right, 0);
}

TEST_P(ImportTest, MoreThanTheIndexCanNumberWritesNothing) {
  testing::RecordingHandler handler;
  trap.install(handler);
  insert("A");
  const std::string before = dir.read(kIndexFileName) + dir.read(kControlFileName);
  std::vector<std::pair<std::string, std::string>> rows(kMaxEntries, {"K", ""});
  EXPECT_FALSE(index->importEntries(records(rows)));
  ASSERT_EQ(handler.seen.size(), 1u);
  EXPECT_EQ(handler.seen.front().first, 6);  // numeric overflow
  EXPECT_EQ(dir.read(kIndexFileName) + dir.read(kControlFileName), before);
  EXPECT_EQ(state.nodesUsed, 1);
}

TEST_P(ImportTest, APartOfARecordIsRefusedAndNothingWritten) {
  insert("A");
  const std::string before = dir.read(kEntryFileName) + dir.read(kIndexFileName);
  std::string list = records({{"B", "b"}, {"C", "c"}});
  list.pop_back();
  try {
    index->importEntries(list);
    ADD_FAILURE() << "a record cut short was taken";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code(), err::kBadRecordNumber);
  }
  EXPECT_EQ(dir.read(kEntryFileName) + dir.read(kIndexFileName), before);
  EXPECT_EQ(state.nodesUsed, 1);
}

TEST_P(ImportTest, ARecordTheIndexHasLostCountOfIsNeverWrittenOver) {
  testing::RecordingHandler handler;
  trap.install(handler);
  // An entry stands in record 1, but the index holds no node: it was cut.
  entries->write(1, records({{"orphan", "kept"}}));
  const std::string before = dir.read(kEntryFileName) + dir.read(kIndexFileName);
  EXPECT_FALSE(index->importEntries(records({{"new", "entry"}})));
  ASSERT_EQ(handler.seen.size(), 1u);
  EXPECT_EQ(handler.seen.front().first, 51);  // internal error: damaged files
  EXPECT_EQ(dir.read(kEntryFileName) + dir.read(kIndexFileName), before);
  EXPECT_FALSE(dir.exists(kJournalFileName));
}

}  // namespace
}  // namespace vocabolo

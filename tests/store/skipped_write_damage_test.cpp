// A deletion whose write fails and is skipped by the handler (as a device
// error answered with Abort is): the index does not go on half changed. A
// skip before the journal is whole changes nothing; a skip among the
// journal's writes leaves them pending, and the next operation (or the next
// opening) makes them all before it does anything else.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/run_time_error.h"
#include "store/data_files.h"
#include "store/key_index.h"
#include "store/record_file.h"
#include "store/write_journal.h"
#include "tests/store/index_fixture.h"
#include "tests/support/faulty_file_system.h"
#include "tools/dictionary_check.h"

namespace vocabolo::testing {
namespace {

struct Case {
  const char* name;
  int failing;   // which change of the deletion fails
  bool deleted;  // what deleteKey answers
  bool pending;  // writes left unmade after it
};

// The deletion of "B" (the root, with "A" and "C" below) makes these
// changes: 1 the journal created, 2 written, 3 node C, 4 node B, 5 the control
// record, 6 the entry record blanked, 7 the journal removed.
const Case kCases[] = {
    {"JournalNotCreated", 1, false, false}, {"JournalNotWritten", 2, false, false},
    {"FirstNodeNotWritten", 3, true, true}, {"ControlRecordNotWritten", 5, true, true},
    {"EntryNotBlanked", 6, true, true},     {"JournalNotRemoved", 7, true, true},
};

// Tests are named after their case; so are their parameters in messages.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class SkippedWrite : public ::testing::TestWithParam<std::tuple<Case, bool>> {
 protected:
  void open() {
    index = std::make_unique<KeyIndex>(layer, trap, state, kFilingNodeCacheSize);
    entries = std::make_unique<RecordFile>(layer.openOrCreate(kEntryFileName), 468);
    index->attachEntryFile(entries.get());
    index->openIndex();
  }

  void insert(const std::string& key) {
    state.searchKey = padded(key, kKeyLength);
    std::string record = padded(key, 468);
    ASSERT_TRUE(index->insertKey(record));
  }

  bool found(const std::string& key) {
    state.searchKey = padded(key, kKeyLength);
    index->findKey();
    return state.keyFound;
  }

  CheckResult check() { return checkDictionary(readDictionaryFiles(dir.path())); }

  TempDir dir;
  PosixFileSystem real;
  FaultyFileSystem layer{real};
  Trap trap;
  RecordingHandler handler;
  IndexState state;
  std::unique_ptr<KeyIndex> index;
  std::unique_ptr<RecordFile> entries;
};

TEST_P(SkippedWrite, LeavesNothingHalfDone) {
  const auto& [c, reopen] = GetParam();
  trap.install(handler);
  open();
  for (const char* key : {"B", "A", "C"}) insert(key);
  const std::string indexBefore = dir.read(kIndexFileName);

  layer.failChange(c.failing, err::kDeviceIo);
  state.searchKey = padded("B", kKeyLength);
  state.currentNode = 1;
  EXPECT_EQ(index->deleteKey(), c.deleted);
  ASSERT_EQ(handler.seen.size(), 1u);
  EXPECT_EQ(handler.seen[0].first, err::kDeviceIo);
  EXPECT_EQ(index->hasUnfinishedWrites(), c.pending);
  if (!c.deleted) {
    EXPECT_TRUE(dir.read(kIndexFileName) == indexBefore);
  }

  if (reopen) open();                 // the next start finishes them
  EXPECT_EQ(found("B"), !c.deleted);  // the next operation finishes them first
  EXPECT_TRUE(found("A"));
  EXPECT_TRUE(found("C"));
  EXPECT_FALSE(index->hasUnfinishedWrites());
  EXPECT_FALSE(dir.exists(kJournalFileName));
  const CheckResult result = check();
  EXPECT_TRUE(result.whole()) << describe(result);
  EXPECT_EQ(result.activeEntries, c.deleted ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P(Changes, SkippedWrite,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "_Reopened" : "_GoingOn");
                         });

TEST(SkippedWriteAgain, AnOperationWaitsWhileTheWritesCannotBeMade) {
  TempDir dir;
  PosixFileSystem real;
  FaultyFileSystem layer(real);
  Trap trap;
  RecordingHandler handler;
  trap.install(handler);
  IndexState state;
  KeyIndex index(layer, trap, state, kFilingNodeCacheSize);
  index.openIndex();
  for (const char* key : {"B", "A", "C"}) {
    state.searchKey = padded(key, kKeyLength);
    ASSERT_TRUE(index.insertKey());
  }
  layer.failChange(3, err::kDeviceIo);
  state.searchKey = padded("B", kKeyLength);
  state.currentNode = 1;
  ASSERT_TRUE(index.deleteKey());
  ASSERT_TRUE(index.hasUnfinishedWrites());

  // The device still fails: the insert is not made, and says so.
  layer.failChange(1, err::kDeviceIo);
  const std::string indexBefore = dir.read(kIndexFileName);
  state.searchKey = padded("D", kKeyLength);
  const std::int16_t before = state.currentNode;
  EXPECT_FALSE(index.insertKey());
  EXPECT_EQ(state.currentNode, before);
  EXPECT_TRUE(dir.read(kIndexFileName) == indexBefore);
  EXPECT_TRUE(index.hasUnfinishedWrites());

  // Once it works again, the deletion is finished and then the insert made.
  layer.countChanges();
  EXPECT_TRUE(index.insertKey());
  EXPECT_FALSE(index.hasUnfinishedWrites());
  EXPECT_EQ(state.currentNode, 4);
}

}  // namespace
}  // namespace vocabolo::testing

// A deletion whose write fails and is skipped by the handler (as a device
// error answered with Abort is): the index does not go on half changed. A
// skip at any point puts back what the deletion wrote, at once; should that
// fail too (the device stays broken), the next operation (or the next
// opening) puts it back before it does anything else.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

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

struct Case {
  const char* name;
  int failing;   // which change of the deletion fails
  bool broken;   // and every one after it
  bool pending;  // the deletion is left to put back
};

// The deletion of "B" (the root, with "A" and "C" below) makes these
// changes: 1 the journal created, 2 written, 3 node C, 4 node B, 5 the control
// record, 6 the entry record blanked, 7 the journal removed.
const Case kCases[] = {
    {"JournalNotCreated", 1, false, false},   {"JournalNotWritten", 2, false, false},
    {"FirstNodeNotWritten", 3, false, false}, {"ControlRecordNotWritten", 5, false, false},
    {"EntryNotBlanked", 6, false, false},     {"JournalNotRemoved", 7, false, false},
    {"BrokenFromTheJournal", 2, true, true},  {"BrokenFromTheFirstNode", 3, true, true},
    {"BrokenFromTheRemoval", 7, true, true},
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

  void insert(const std::string& key) { ASSERT_TRUE(addEntry(*index, state, key)); }
  bool found(const std::string& key) { return keyFound(*index, state, key); }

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
  const std::string entriesBefore = dir.read(kEntryFileName);

  if (c.broken) {
    layer.failFromChange(c.failing, err::kDeviceIo);
  } else {
    layer.failChange(c.failing, err::kDeviceIo);
  }
  state.searchKey = padded("B", kKeyLength);
  state.currentNode = 1;
  EXPECT_FALSE(index->deleteKey());
  ASSERT_FALSE(handler.seen.empty());
  EXPECT_EQ(handler.seen[0].first, err::kDeviceIo);
  EXPECT_EQ(index->hasUnfinishedWrites(), c.pending);
  EXPECT_EQ(dir.exists(kJournalFileName), c.pending);
  if (!c.pending) {
    EXPECT_TRUE(dir.read(kIndexFileName) == indexBefore);
    EXPECT_TRUE(dir.read(kEntryFileName) == entriesBefore);
  }

  layer.countChanges();     // the device works again
  if (reopen) open();       // the next start puts it back
  EXPECT_TRUE(found("B"));  // the next operation puts it back first
  EXPECT_TRUE(found("A"));
  EXPECT_TRUE(found("C"));
  EXPECT_FALSE(index->hasUnfinishedWrites());
  EXPECT_FALSE(dir.exists(kJournalFileName));
  EXPECT_TRUE(dir.read(kIndexFileName) == indexBefore);
  EXPECT_TRUE(dir.read(kEntryFileName) == entriesBefore);
  const CheckResult result = check();
  EXPECT_TRUE(result.whole()) << describe(result);
  EXPECT_EQ(result.activeEntries, 3);
}

INSTANTIATE_TEST_SUITE_P(Changes, SkippedWrite,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) ? "_Reopened" : "_GoingOn");
                         });

TEST(SkippedWriteAgain, AnOperationWaitsWhileTheChangeCannotBePutBack) {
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
  layer.failFromChange(3, err::kDeviceIo);
  state.searchKey = padded("B", kKeyLength);
  state.currentNode = 1;
  ASSERT_FALSE(index.deleteKey());
  ASSERT_TRUE(index.hasUnfinishedWrites());

  // The device still fails: the insert is not made, and says so.
  state.searchKey = padded("D", kKeyLength);
  const std::int16_t before = state.currentNode;
  EXPECT_FALSE(index.insertKey());
  EXPECT_EQ(state.currentNode, before);
  EXPECT_TRUE(index.hasUnfinishedWrites());

  // Once it works again, the deletion is put back and then the insert made.
  layer.countChanges();
  EXPECT_TRUE(index.insertKey());
  EXPECT_FALSE(index.hasUnfinishedWrites());
  EXPECT_EQ(state.currentNode, 4);
  EXPECT_EQ(state.activeCount, 4);
  for (const char* key : {"A", "B", "C", "D"}) {
    state.searchKey = padded(key, kKeyLength);
    index.findKey();
    EXPECT_TRUE(state.keyFound) << key;
  }
}

}  // namespace
}  // namespace vocabolo::testing

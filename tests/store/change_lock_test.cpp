// The key index takes the change lock around every change it makes, and
// around the finishing of one that a stop left, so that the files change
// only while it is held: a reader that holds it shared sees no change half
// made. A change may be given up while it waits for the readers, and
// nothing is written then; the finishing of one a stop left never is.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/change_lock.h"
#include "store/data_files.h"
#include "store/journal_format.h"
#include "store/key_index.h"
#include "store/record_file.h"
#include "tests/store/index_fixture.h"
#include "tests/support/faulty_file_system.h"

namespace vocabolo::testing {
namespace {

// The dictionary's files as they stand.
std::string filesNow(const TempDir& dir) {
  std::string all;
  for (const char* name : {kEntryFileName, kIndexFileName, kControlFileName, kJournalFileName}) {
    all += dir.exists(name) ? "[" + dir.read(name) + "]" : "[none]";
  }
  return all;
}

// Notes the files as each change begins and ends; gives the change up when
// told to and it may.
class WatchingLock : public ChangeLock {
 public:
  explicit WatchingLock(const TempDir& dir) : dir_(dir), outside_(filesNow(dir)) {}
  bool beginChange(bool mayGiveUp) override {
    ++begun;
    lastMayGiveUp = mayGiveUp;
    EXPECT_EQ(depth_, 0) << "a change begun within a change";
    EXPECT_TRUE(filesNow(dir_) == outside_) << "the files changed while the lock was not held";
    if (giveUp && mayGiveUp) return false;
    ++depth_;
    return true;
  }
  void endChange() override {
    EXPECT_EQ(depth_, 1);
    --depth_;
    outside_ = filesNow(dir_);
  }
  // Watches from now on.
  void reset() {
    begun = 0;
    outside_ = filesNow(dir_);
  }
  void expectFilesAsLeft() const {
    EXPECT_EQ(depth_, 0);
    EXPECT_TRUE(filesNow(dir_) == outside_) << "the files changed after the lock was let go";
  }
  int begun = 0;
  bool giveUp = false;
  bool lastMayGiveUp = false;

 private:
  const TempDir& dir_;
  int depth_ = 0;
  std::string outside_;
};

class ChangeLockTest : public ::testing::Test, public IndexFixture {
 protected:
  void open(FileSystem& through) {
    index = std::make_unique<KeyIndex>(through, trap, state, kFilingNodeCacheSize);
    entries = std::make_unique<RecordFile>(through.openOrCreate(kEntryFileName), 468);
    index->attachEntryFile(entries.get());
    index->setChangeLock(&lock);
    // The files an opening makes empty count as there before: to a reader a
    // missing file and an empty one hold the same nothing.
    for (const char* name : {kIndexFileName, kControlFileName}) through.openOrCreate(name);
    lock.reset();
    index->openIndex();
  }
  bool add(const std::string& key) { return addEntry(*index, state, key); }
  bool found(const std::string& key) { return keyFound(*index, state, key); }

  WatchingLock lock{dir};
  std::unique_ptr<RecordFile> entries;
};

TEST_F(ChangeLockTest, EveryChangeIsMadeWhileTheLockIsHeld) {
  open(files);
  for (const NamedChange& step : oneChangeOfEachKind(index, state)) {
    SCOPED_TRACE(step.name);
    const int before = lock.begun;
    step.make();
    EXPECT_EQ(lock.begun, before + 1);
    lock.expectFilesAsLeft();
  }
  // The counts saved as they stand: nothing to change, no change.
  const int before = lock.begun;
  index->saveControlRecord();
  EXPECT_EQ(lock.begun, before);
}

TEST_F(ChangeLockTest, AChangeThatAStopLeftIsFinishedUnderTheLock) {
  {
    PosixFileSystem real;
    FaultyFileSystem layer(real);
    open(layer);
    ASSERT_TRUE(add("M"));
    layer.stopAfterChange(3);  // the journal made, and one record written
    EXPECT_THROW(add("F"), ProgramStopped);
    index.reset();
    entries.reset();
  }
  ASSERT_TRUE(dir.exists(kJournalFileName));
  lock.reset();
  lock.giveUp = true;
  open(files);
  EXPECT_EQ(lock.begun, 1);
  EXPECT_FALSE(lock.lastMayGiveUp) << "a change put back is not given up";
  lock.expectFilesAsLeft();
  EXPECT_FALSE(dir.exists(kJournalFileName));
  EXPECT_TRUE(found("M"));
  EXPECT_FALSE(found("F"));
}

TEST_F(ChangeLockTest, AChangeGivenUpWhileItWaitsForTheReadersWritesNothing) {
  RecordingHandler handler;
  trap.install(handler);
  open(files);
  ASSERT_TRUE(add("M"));
  EXPECT_TRUE(lock.lastMayGiveUp) << "a change not begun may be given up";
  const std::string before = filesNow(dir);
  lock.giveUp = true;
  EXPECT_FALSE(add("F"));
  EXPECT_TRUE(index->changeGivenUp());
  EXPECT_TRUE(handler.seen.empty()) << "a wait given up is no failure";
  EXPECT_TRUE(filesNow(dir) == before);
  EXPECT_FALSE(index->hasUnfinishedWrites());
  lock.giveUp = false;
  EXPECT_TRUE(add("F"));
  EXPECT_FALSE(index->changeGivenUp());
  EXPECT_TRUE(found("F"));
}

}  // namespace
}  // namespace vocabolo::testing

// The order in which a change reaches the disk, syncs included, which the
// stop tests cannot see (a stopped program loses nothing the kernel has; a
// power cut loses what was not synced): the journal and then its name on the
// disk before any record it covers is written; the records on the disk
// before the journal goes; the journal's removal on the disk before the
// change lock is let go. And the same for a change put back, at once or at
// the next opening: the old records on the disk before the journal goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/change_lock.h"
#include "platform/file_system.h"
#include "platform/run_time_error.h"
#include "store/data_files.h"
#include "store/journal_format.h"
#include "store/key_index.h"
#include "store/record_file.h"
#include "tests/store/index_fixture.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/forwarding_file.h"

namespace vocabolo::testing {
namespace {

using Log = std::vector<std::string>;

// Writes down every change to the files, every sync and the change lock, in
// order; fails the n-th write when told to.
class RecordingFiles : public FileSystem, public ChangeLock {
 public:
  std::unique_ptr<RandomFile> openOrCreate(const std::string& name) override {
    return wrap(real_.openOrCreate(name));
  }
  std::unique_ptr<RandomFile> openForReading(const std::string& name) override {
    return wrap(real_.openForReading(name));
  }
  std::unique_ptr<RandomFile> createEmpty(const std::string& name) override {
    note("create " + name);
    return wrap(real_.createEmpty(name));
  }
  bool exists(const std::string& name) override { return real_.exists(name); }
  FileStatus status(const std::string& name) override { return real_.status(name); }
  void remove(const std::string& name) override {
    note("remove " + name);
    real_.remove(name);
  }
  void rename(const std::string& from, const std::string& to) override {
    note("rename " + from + " " + to);
    real_.rename(from, to);
  }
  std::unique_ptr<RandomFile> createReplacement(const std::string& name) override {
    note("create replacement " + name);
    return wrap(real_.createReplacement(name));
  }
  void syncFolder(const std::string& folder) override {
    note(folder == "." ? "sync folder" : "sync folder " + folder);
  }
  bool beginChange(bool) override {
    note("lock");
    return true;
  }
  void endChange() override { note("unlock"); }

  // The n-th write from now fails, as on a device error.
  void failWrite(int n) {
    failing_ = n;
    writes_ = 0;
  }
  void note(const std::string& what) {
    if (what.rfind("write ", 0) == 0 && ++writes_ == failing_) {
      throw RunTimeError(err::kDeviceIo, what + ": failed (a test's fault)");
    }
    log.push_back(what);
  }

  Log log;

 private:
  class File : public ForwardingFile {
   public:
    File(std::unique_ptr<RandomFile> real, RecordingFiles& files)
        : ForwardingFile(std::move(real)), files_(files) {}
    void writeAt(std::uint64_t offset, std::string_view data) override {
      files_.note("write " + name());
      real().writeAt(offset, data);
    }
    void extend(std::uint64_t length) override {
      files_.note("extend " + name());
      real().extend(length);
    }
    void truncate(std::uint64_t length) override {
      files_.note("truncate " + name());
      real().truncate(length);
    }
    void sync() override { files_.note("sync " + name()); }

   private:
    RecordingFiles& files_;
  };
  std::unique_ptr<RandomFile> wrap(std::unique_ptr<RandomFile> file) {
    return std::make_unique<File>(std::move(file), *this);
  }

  PosixFileSystem real_;
  int failing_ = 0;  // 0: none
  int writes_ = 0;
};

// The log with each run of the same write or extension written once, and
// the record files' writes named "write records": what comes between the
// journal's syncs and the records' may be in any order.
Log shape(const Log& log) {
  Log shaped;
  for (std::string what : log) {
    const bool record = what.rfind("write ", 0) == 0 || what.rfind("extend ", 0) == 0 ||
                        what.rfind("truncate ", 0) == 0;
    if (record && what.find(kJournalFileName) == std::string::npos) what = "write records";
    if (!record || shaped.empty() || shaped.back() != what) shaped.push_back(what);
  }
  return shaped;
}

const Log kMade = {
    "lock",
    "create VOCABOLO.JNL",
    "write VOCABOLO.JNL",
    "sync VOCABOLO.JNL",
    "sync folder",
    "write records",
    "sync VOCABOLO.ISI",
    "sync VOCABOLO.MAP",
    "sync VOCABOLO.DAT",
    "remove VOCABOLO.JNL",
    "sync folder",
    "unlock",
};

class JournalOrder : public ::testing::Test, public IndexFixture {
 protected:
  void open() {
    index = std::make_unique<KeyIndex>(recorder, trap, state, kFilingNodeCacheSize);
    entries = std::make_unique<RecordFile>(recorder.openOrCreate(kEntryFileName), 468);
    index->attachEntryFile(entries.get());
    index->setChangeLock(&recorder);
    index->openIndex();
  }
  bool add(const std::string& key) { return addEntry(*index, state, key); }
  bool found(const std::string& key) { return keyFound(*index, state, key); }

  RecordingFiles recorder;
  std::unique_ptr<RecordFile> entries;
};

TEST_F(JournalOrder, EveryChangeReachesTheDiskJournalFirst) {
  open();
  for (const NamedChange& step : oneChangeOfEachKind(index, state)) {
    SCOPED_TRACE(step.name);
    recorder.log.clear();
    step.make();
    EXPECT_EQ(shape(recorder.log), kMade);
  }
}

TEST_F(JournalOrder, AChangePutBackReachesTheDiskBeforeItsJournalGoes) {
  RecordingHandler handler;
  trap.install(handler);
  open();
  ASSERT_TRUE(add("M"));
  // The journal's one write, then the new entry's, then the new node's fails.
  recorder.failWrite(3);
  recorder.log.clear();
  EXPECT_FALSE(add("F"));
  ASSERT_EQ(handler.seen.size(), 1u);
  const Log kPutBack = {
      "lock",
      "create VOCABOLO.JNL",
      "write VOCABOLO.JNL",
      "sync VOCABOLO.JNL",
      "sync folder",
      "write records",
      "lock",
      "write records",
      "sync VOCABOLO.ISI",
      "sync VOCABOLO.MAP",
      "sync VOCABOLO.DAT",
      "remove VOCABOLO.JNL",
      "unlock",
      "unlock",
  };
  EXPECT_EQ(shape(recorder.log), kPutBack);
  EXPECT_TRUE(found("M"));
  EXPECT_FALSE(found("F"));
}

TEST_F(JournalOrder, AChangeAStopLeftIsPutBackOnTheDiskBeforeItsJournalGoes) {
  {
    PosixFileSystem real;
    FaultyFileSystem layer(real);
    RecordFile stoppedEntries(layer.openOrCreate(kEntryFileName), 468);
    KeyIndex stopped(layer, trap, state, kFilingNodeCacheSize);
    stopped.attachEntryFile(&stoppedEntries);
    stopped.openIndex();
    ASSERT_TRUE(addEntry(stopped, state, "M"));
    layer.stopAfterChange(3);  // the journal made, and one record written
    EXPECT_THROW(addEntry(stopped, state, "F"), ProgramStopped);
  }
  ASSERT_TRUE(dir.exists(kJournalFileName));
  open();
  const Log kFinished = {
      "lock",
      "write records",
      "sync VOCABOLO.ISI",
      "sync VOCABOLO.MAP",
      "sync VOCABOLO.DAT",
      "remove VOCABOLO.JNL",
      "unlock",
  };
  EXPECT_EQ(shape(recorder.log), kFinished);
  EXPECT_TRUE(found("M"));
  EXPECT_FALSE(found("F"));
}

}  // namespace
}  // namespace vocabolo::testing

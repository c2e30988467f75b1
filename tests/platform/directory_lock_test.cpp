// The locks of a dictionary belong to its files: folders that reach the
// same entry file (through links, or a hard link) share them, whether the
// file is there yet or not; other dictionaries do not. One writer at a time;
// readers beside it, but never while it makes a change, and its changes wait
// for them: a change that waits goes before every reader that comes after
// it. The tests wait for the locks the kernel lists (/proc/locks).
#include "platform/directory_lock.h"

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/end_request.h"
#include "platform/trap.h"
#include "tests/support/end_signals.h"
#include "tests/support/lock_lines.h"
#include "tests/support/temp_dir.h"
#include "tests/support/this_process.h"

namespace vocabolo::testing {
namespace {

namespace fs = std::filesystem;

// The file whose locks each test takes.
constexpr const char* kFile = "LOCKED.DAT";

// How long a test's reader or change waits for the lock.
constexpr std::chrono::milliseconds kShort{300};

// The bytes of the locked file whose locks are the change lock and the gate.
constexpr long long kChangeByte = 1LL << 40;
constexpr long long kGateByte = kChangeByte + 1;
// A change waiting for the readers: it holds the gate and waits for the
// change lock.
const LockLine kChangeWaits{"OFDLCK", "WRITE", true, kChangeByte};
// A reader waiting at the gate.
const LockLine kReaderAtTheGate{"OFDLCK", "READ", true, kGateByte};

class LockTest : public ::testing::Test {
 protected:
  LockTest() {
    for (const char* folder : {"A", "B", "real"}) fs::create_directory(folder);
  }
  void linkToReal(const char* folder) {
    fs::create_symlink("../real/LOCKED.DAT", fs::path(folder) / "LOCKED.DAT");
  }
  TempDir dir;
};

TEST_F(LockTest, TwoFoldersOfLinksToOneSetOfFilesShareOneLock) {
  dir.write("real/LOCKED.DAT", "");
  linkToReal("A");
  linkToReal("B");
  DirectoryLock a("A", kFile);
  ASSERT_TRUE(a.held());
  DirectoryLock b("B", kFile);
  EXPECT_TRUE(b.refused());
  EXPECT_EQ(b.holder(), ::getpid());
  DirectoryLock real("real", kFile);
  EXPECT_TRUE(real.refused()) << "nor the folder that holds the files";
}

TEST_F(LockTest, AHardLinkSharesTheLockToo) {
  dir.write("A/LOCKED.DAT", "");
  fs::create_hard_link("A/LOCKED.DAT", "B/LOCKED.DAT");
  DirectoryLock a("A", kFile);
  ASSERT_TRUE(a.held());
  EXPECT_TRUE(DirectoryLock("B", kFile).refused());
}

TEST_F(LockTest, ADictionaryNotMadeYetIsHeldWhereItsFileWillBe) {
  // Both folders link to a file that does not exist yet.
  linkToReal("A");
  linkToReal("B");
  auto a = std::make_unique<DirectoryLock>("A", kFile);
  ASSERT_TRUE(a->held());
  EXPECT_TRUE(DirectoryLock("B", kFile).refused());

  // The first vocabolo makes the file; one that comes later is still refused.
  dir.write("real/LOCKED.DAT", "");
  EXPECT_TRUE(DirectoryLock("B", kFile).refused());
  EXPECT_TRUE(DirectoryLock("real", kFile).refused());
  a.reset();
  EXPECT_TRUE(DirectoryLock("B", kFile).held());
}

TEST_F(LockTest, OtherDictionariesGoTheirOwnWay) {
  dir.write("A/LOCKED.DAT", "");
  dir.write("B/LOCKED.DAT", "");
  DirectoryLock a("A", kFile);
  DirectoryLock b("B", kFile);
  EXPECT_TRUE(a.held());
  EXPECT_TRUE(b.held()) << "another set of files";
  ASSERT_TRUE(a.beginChange(false));
  EXPECT_TRUE(DirectoryLock("B", kFile, DirectoryLock::Mode::Shared, {}, kShort).held());
  a.endChange();
}

TEST_F(LockTest, ReadersGoBesideAWriterButNeverIntoAChange) {
  dir.write("real/LOCKED.DAT", "");
  linkToReal("A");
  DirectoryLock writer("real", kFile);
  ASSERT_TRUE(writer.held());
  {
    DirectoryLock reader1("real", kFile, DirectoryLock::Mode::Shared, {}, kShort);
    DirectoryLock reader2("A", kFile, DirectoryLock::Mode::Shared, {}, kShort);
    EXPECT_TRUE(reader1.held());
    EXPECT_TRUE(reader2.held()) << "through a link too";
  }
  ASSERT_TRUE(writer.beginChange(true));
  ASSERT_TRUE(writer.beginChange(false));  // a change within a change (a put back within it)
  writer.endChange();
  std::string waited;
  DirectoryLock during(
      "A", kFile, DirectoryLock::Mode::Shared, [&](const std::string& what) { waited = what; },
      kShort);
  EXPECT_TRUE(during.refused());
  const std::string pid = "(pid " + std::to_string(::getpid()) + ")";
  EXPECT_EQ(during.holder(), ::getpid());
  EXPECT_NE(during.refusal().find(" is being changed by "), std::string::npos) << during.refusal();
  EXPECT_NE(during.refusal().find(pid), std::string::npos) << during.refusal();
  EXPECT_NE(waited.find("waiting for "), std::string::npos) << waited;
  EXPECT_NE(waited.find(pid + " to end a change"), std::string::npos) << waited;
  writer.endChange();
  EXPECT_TRUE(DirectoryLock("A", kFile, DirectoryLock::Mode::Shared, {}, kShort).held())
      << "the change is over";
}

TEST_F(LockTest, AChangeWaitsForTheReadersAndMayBeGivenUpWhenTheyStay) {
  dir.write("real/LOCKED.DAT", "");
  DirectoryLock writer("real", kFile);
  writer.setChangeWait(kShort);
  auto reader = std::make_unique<DirectoryLock>("real", kFile, DirectoryLock::Mode::Shared);
  ASSERT_TRUE(reader->held());
  EXPECT_FALSE(writer.beginChange(true)) << "a change began while a reader read";
  writer.endChange();  // nothing to let go of
  EXPECT_TRUE(DirectoryLock("real", kFile, DirectoryLock::Mode::Shared, {}, kShort).held())
      << "a change given up leaves the gate open";

  // A reader that lets go once it has read lets the change in; so does one
  // that ends.
  reader->release();
  ASSERT_TRUE(writer.beginChange(true));
  writer.endChange();
  reader.reset();
  ASSERT_TRUE(writer.beginChange(true));
  writer.endChange();
}

// Answers as told, and notes what it was asked.
class ScriptedWaiter : public ChangeWaiter {
 public:
  std::optional<std::chrono::milliseconds> keepWaiting(
      std::chrono::milliseconds, bool mayGiveUp,
      const std::function<std::string()>& reader) override {
    ++asked;
    mayGiveUpSeen = mayGiveUp;
    who = reader();
    if (onAsk) onAsk(asked);
    return answer;
  }
  void waitEnded() override { ++ended; }
  std::optional<std::chrono::milliseconds> answer;
  std::function<void(int asked)> onAsk;
  int asked = 0;
  int ended = 0;
  bool mayGiveUpSeen = false;
  std::string who;
};

TEST_F(LockTest, AWaitingChangeIsToldWhoReadsAndGivenUpAsItsProgramSays) {
  dir.write("real/LOCKED.DAT", "");
  DirectoryLock writer("real", kFile);
  ScriptedWaiter waiter;
  writer.setWaiter(&waiter);
  ASSERT_TRUE(writer.beginChange(true));
  writer.endChange();
  EXPECT_EQ(waiter.asked, 0) << "no reader, no wait";

  // A reader in another process: it says when it holds the lock, and lets go
  // when its pipe is closed.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(done[1]);
    DirectoryLock reader("real", kFile, DirectoryLock::Mode::Shared);
    char byte = reader.held() ? 'h' : 'r';
    const bool told = ::write(ready[1], &byte, 1) == 1;
    const bool ended = ::read(done[0], &byte, 1) == 0;
    ::_exit(told && ended ? 0 : 1);
  }
  ::close(ready[1]);
  ::close(done[0]);
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'h');

  EXPECT_FALSE(writer.beginChange(true));
  EXPECT_EQ(waiter.asked, 1);
  EXPECT_TRUE(waiter.mayGiveUpSeen);
  EXPECT_EQ(waiter.who, thisProcessName() + " (pid " + std::to_string(child) + ")");
  EXPECT_EQ(waiter.ended, 1);

  // A change that may not be given up goes on waiting, whatever the answer,
  // until the reader lets go.
  waiter.onAsk = [&](int asked) {
    if (asked == 3) ::close(done[1]);
  };
  waiter.answer = std::chrono::milliseconds{20};
  waiter.asked = 0;
  EXPECT_TRUE(writer.beginChange(false));
  EXPECT_FALSE(waiter.mayGiveUpSeen);
  EXPECT_GE(waiter.asked, 3);
  writer.endChange();
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
}

TEST_F(LockTest, AChangeThatWaitsGoesBeforeEveryReaderThatComesAfterIt) {
  dir.write("real/LOCKED.DAT", "");
  const std::string file = "real/LOCKED.DAT";
  DirectoryLock writer("real", kFile);
  // Readers hand the dictionary on, each beginning before the one before it
  // ends, so that one always reads: without a turn of its own, a change
  // would wait for them for ever.
  auto reading = std::make_unique<DirectoryLock>("real", kFile, DirectoryLock::Mode::Shared);
  for (int i = 0; i < 8; ++i) {
    auto next = std::make_unique<DirectoryLock>("real", kFile, DirectoryLock::Mode::Shared);
    ASSERT_TRUE(next->held()) << "readers go side by side";
    reading = std::move(next);
  }
  std::mutex guard;
  std::vector<std::string> order;
  const auto note = [&](const std::string& what) {
    std::lock_guard<std::mutex> hold(guard);
    order.push_back(what);
  };
  std::thread change([&] {
    if (writer.beginChange(false)) note("change");
    writer.endChange();
  });
  waitForLock(file, kChangeWaits);
  std::thread reader([&] {
    DirectoryLock next("real", kFile, DirectoryLock::Mode::Shared);
    note(next.held() ? "reader" : "reader refused");
  });
  waitForLock(file, kReaderAtTheGate, [&] {
    std::lock_guard<std::mutex> hold(guard);
    return !order.empty();  // it went in before the change, or was refused
  });
  reading.reset();  // the last reader that came before the change ends
  change.join();
  reader.join();
  EXPECT_EQ(order, (std::vector<std::string>{"change", "reader"}));
}

TEST_F(LockTest, AnEndRequestEndsTheWaitAtOnceAndOpensTheGate) {
  dir.write("real/LOCKED.DAT", "");
  const std::string file = "real/LOCKED.DAT";
  DirectoryLock writer("real", kFile);
  DirectoryLock reader("real", kFile, DirectoryLock::Mode::Shared);
  EndSignals signals;
  const pthread_t waiting = ::pthread_self();
  std::thread sender([&] {
    waitForLock(file, kChangeWaits);
    ::pthread_kill(waiting, SIGTERM);
  });
  std::optional<int> status;
  try {
    writer.beginChange(false);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  sender.join();
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_FALSE(lockListed(file, {"OFDLCK", "WRITE", false, kGateByte})) << "the gate is open";
}

// The request recorded with no signal left to cut the wait short, as when
// the signal came between the wait's look at the request and its blocking:
// the wait is woken all the same, not left to its deadline.
TEST_F(LockTest, AnEndRequestThatComesBeforeTheWaitBlocksStillEndsIt) {
  dir.write("real/LOCKED.DAT", "");
  const std::string file = "real/LOCKED.DAT";
  DirectoryLock writer("real", kFile);
  constexpr std::chrono::seconds kDeadline{60};
  writer.setChangeWait(kDeadline);
  const auto start = std::chrono::steady_clock::now();
  DirectoryLock reader("real", kFile, DirectoryLock::Mode::Shared);
  std::thread recorder([&] {
    waitForLock(file, kChangeWaits);
    recordEndRequest(SIGTERM);
  });
  std::optional<int> status;
  try {
    writer.beginChange(true);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  const auto ended = std::chrono::steady_clock::now() - start;
  recorder.join();
  clearEndRequest();
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_LT(ended, kDeadline) << "the wait ran to its deadline";
}

TEST_F(LockTest, AReaderOfADictionaryNotMadeYetKeepsAWriterFromMakingIt) {
  linkToReal("A");
  const std::string home = "real";
  // Nothing to read, and nothing made while the reader reads it.
  auto reader = std::make_unique<DirectoryLock>("A", kFile, DirectoryLock::Mode::Shared);
  ASSERT_TRUE(reader->held());
  std::optional<bool> writerHeld;
  std::thread writer([&] { writerHeld = DirectoryLock("A", kFile).held(); });
  waitForLock(home, {"FLOCK", "WRITE", true, -1});
  EXPECT_FALSE(writerHeld.has_value());
  reader.reset();
  writer.join();
  EXPECT_EQ(writerHeld, true) << "a reader is waited for, not a reason to refuse";
}

TEST_F(LockTest, AReaderWaitsForTheWriterMakingTheDictionary) {
  linkToReal("A");
  const std::string home = "real";
  DirectoryLock writer("A", kFile);  // before the file is made
  ASSERT_TRUE(writer.held());
  linkToReal("B");
  std::optional<bool> readerHeld;
  std::thread reader([&] {
    DirectoryLock reading("B", kFile, DirectoryLock::Mode::Shared);
    readerHeld = reading.held();
  });
  waitForLock(home, {"FLOCK", "READ", true, -1});
  dir.write("real/LOCKED.DAT", "");
  writer.filesMade();  // the writer has made the files: the reader reads them
  reader.join();
  EXPECT_EQ(readerHeld, true);
  EXPECT_TRUE(DirectoryLock("B", kFile).refused()) << "the session lock moved to the file";
}

TEST_F(LockTest, ASecondWriterIsRefusedInTheSameWordsFromEveryProgram) {
  dir.write("real/LOCKED.DAT", "");
  DirectoryLock first("real", kFile);
  DirectoryLock second("real", kFile);
  ASSERT_TRUE(second.refused());
  EXPECT_EQ(second.refusal(), "the dictionary in " + fs::canonical("real").string() +
                                  " is in use by " + thisProcessName() + " (pid " +
                                  std::to_string(::getpid()) + ")");
}

}  // namespace
}  // namespace vocabolo::testing

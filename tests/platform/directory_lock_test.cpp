// The locks of a dictionary belong to its files: folders that reach the
// same entry file (through links, or a hard link) share them, whether the
// file is there yet or not; other dictionaries do not. One writer at a time;
// readers beside it, but never while it makes a change, and its changes wait
// for them.
#include "platform/directory_lock.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/run_time_error.h"
#include "tests/support/temp_dir.h"
#include "tests/support/this_process.h"

namespace vocabolo::testing {
namespace {

namespace fs = std::filesystem;

// The file whose locks each test takes.
constexpr const char* kFile = "LOCKED.DAT";

// How long a test's reader or change waits for the lock.
constexpr std::chrono::milliseconds kShort{300};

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
  a.beginChange();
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
  writer.beginChange();
  writer.beginChange();  // a change within a change (a put back within it)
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

TEST_F(LockTest, AChangeWaitsForTheReadersAndIsRefusedWhenTheyStay) {
  dir.write("real/LOCKED.DAT", "");
  DirectoryLock writer("real", kFile);
  writer.setChangeWait(kShort);
  auto reader = std::make_unique<DirectoryLock>("real", kFile, DirectoryLock::Mode::Shared);
  ASSERT_TRUE(reader->held());
  try {
    writer.beginChange();
    ADD_FAILURE() << "a change began while a reader read";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code(), err::kPermissionDenied);
    EXPECT_NE(std::string(error.what()).find("was being read for longer than"), std::string::npos)
        << error.what();
  }
  writer.endChange();  // nothing to let go of

  // A reader that lets go once it has read lets the change in; so does one
  // that ends.
  reader->release();
  writer.beginChange();
  writer.endChange();
  reader.reset();
  writer.beginChange();
  writer.endChange();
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

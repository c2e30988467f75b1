// The one lock of a dictionary belongs to its files: folders that reach the
// same entry file (through links, or a hard link) share it, whether the file
// is there yet or not; other dictionaries do not.
#include "platform/directory_lock.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace vocabolo::testing {
namespace {

namespace fs = std::filesystem;

class LockTest : public ::testing::Test {
 protected:
  LockTest() {
    for (const char* folder : {"A", "B", "real"}) fs::create_directory(folder);
  }
  void linkToReal(const char* folder) {
    fs::create_symlink("../real/VOCABOLO.DAT", fs::path(folder) / "VOCABOLO.DAT");
  }
  TempDir dir;
};

TEST_F(LockTest, TwoFoldersOfLinksToOneSetOfFilesShareOneLock) {
  dir.write("real/VOCABOLO.DAT", "");
  linkToReal("A");
  linkToReal("B");
  DirectoryLock a("A");
  ASSERT_TRUE(a.held());
  DirectoryLock b("B");
  EXPECT_TRUE(b.refused());
  EXPECT_EQ(b.holder(), ::getpid());
  DirectoryLock real("real");
  EXPECT_TRUE(real.refused()) << "nor the folder that holds the files";
}

TEST_F(LockTest, AHardLinkSharesTheLockToo) {
  dir.write("A/VOCABOLO.DAT", "");
  fs::create_hard_link("A/VOCABOLO.DAT", "B/VOCABOLO.DAT");
  DirectoryLock a("A");
  ASSERT_TRUE(a.held());
  EXPECT_TRUE(DirectoryLock("B").refused());
}

TEST_F(LockTest, ADictionaryNotMadeYetIsHeldWhereItsFileWillBe) {
  // Both folders link to a file that does not exist yet.
  linkToReal("A");
  linkToReal("B");
  auto a = std::make_unique<DirectoryLock>("A");
  ASSERT_TRUE(a->held());
  EXPECT_TRUE(DirectoryLock("B").refused());

  // The first vocabolo makes the file; one that comes later is still refused.
  dir.write("real/VOCABOLO.DAT", "");
  EXPECT_TRUE(DirectoryLock("B").refused());
  EXPECT_TRUE(DirectoryLock("real").refused());
  a.reset();
  EXPECT_TRUE(DirectoryLock("B").held());
}

TEST_F(LockTest, OtherDictionariesAndReadersGoTheirOwnWay) {
  dir.write("A/VOCABOLO.DAT", "");
  dir.write("B/VOCABOLO.DAT", "");
  DirectoryLock a("A");
  DirectoryLock b("B");
  EXPECT_TRUE(a.held());
  EXPECT_TRUE(b.held()) << "another set of files";

  dir.write("real/VOCABOLO.DAT", "");
  fs::create_directory("C");
  fs::create_symlink("../real/VOCABOLO.DAT", "C/VOCABOLO.DAT");
  DirectoryLock reader1("real", DirectoryLock::Mode::Shared);
  DirectoryLock reader2("C", DirectoryLock::Mode::Shared);
  EXPECT_TRUE(reader1.held());
  EXPECT_TRUE(reader2.held());
  EXPECT_TRUE(DirectoryLock("C").refused()) << "no vocabolo while a reader looks";
}

}  // namespace
}  // namespace vocabolo::testing

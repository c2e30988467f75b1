// A file put in place whole: a new one made with a new file's permissions,
// an old one replaced (not written over) keeping its own, a link at the name
// replaced and not followed, the fresh file made in the file's own folder,
// and nothing left beside the old file when the replacement fails or is
// given up; what a stop left beside it cleared away later.
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace vocabolo::testing {
namespace {

namespace fs = std::filesystem;

// The names beginning with a dot in `folder`: fresh files left behind.
int freshFilesIn(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".")) ++count;
  }
  return count;
}

class Replacement : public ::testing::Test {
 protected:
  Replacement() : mask_(::umask(022)) {}
  ~Replacement() override { ::umask(mask_); }

  TempDir dir;
  PosixFileSystem files;

 private:
  mode_t mask_;
};

TEST_F(Replacement, ANewFileHasTheUsualPermissions) {
  replaceWholeFile(files, "LIST", "new");
  EXPECT_EQ(dir.read("LIST"), "new");
  EXPECT_EQ(fs::status("LIST").permissions(), fs::perms(0644));
  EXPECT_EQ(freshFilesIn("."), 0);
}

TEST_F(Replacement, AnOldFileIsReplacedNotWrittenOverAndKeepsItsPermissions) {
  dir.write("LIST", "the old bytes");
  ::chmod("LIST", 0600);
  // A reader that has the old file open goes on reading it whole.
  const int reader = ::open("LIST", O_RDONLY);
  replaceWholeFile(files, "LIST", "new");
  char old[32] = {};
  EXPECT_EQ(::pread(reader, old, sizeof old, 0), 13);
  ::close(reader);
  EXPECT_EQ(std::string(old), "the old bytes");
  EXPECT_EQ(dir.read("LIST"), "new");
  EXPECT_EQ(fs::status("LIST").permissions(), fs::perms(0600));
}

TEST_F(Replacement, ALinkAtTheNameIsReplacedAndNotFollowed) {
  dir.write("target", "precious");
  fs::create_symlink("target", "LIST");
  replaceWholeFile(files, "LIST", "new");
  EXPECT_EQ(dir.read("target"), "precious");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("LIST")));
  EXPECT_EQ(dir.read("LIST"), "new");
}

TEST_F(Replacement, TheFreshFileIsMadeInTheFilesOwnFolder) {
  fs::create_directory("lists");
  {
    FileReplacement replacement(files, "lists/LIST");
    replacement.write("ne");
    replacement.write("w");
    EXPECT_EQ(freshFilesIn("lists"), 1);
    EXPECT_EQ(freshFilesIn("."), 0);
    replacement.commit();
  }
  EXPECT_EQ(dir.read("lists/LIST"), "new");
  EXPECT_EQ(freshFilesIn("lists"), 0);
}

TEST_F(Replacement, OneGivenUpOrFailingLeavesTheOldFileAndNothingBeside) {
  dir.write("LIST", "old");
  {
    FileReplacement replacement(files, "LIST");
    replacement.write("new");
  }
  EXPECT_EQ(dir.read("LIST"), "old");
  EXPECT_EQ(freshFilesIn("."), 0);

  // The name is a folder: the rename fails.
  fs::create_directory("FOLDER");
  EXPECT_THROW(replaceWholeFile(files, "FOLDER", "new"), RunTimeError);
  EXPECT_TRUE(fs::is_empty("FOLDER"));
  EXPECT_EQ(freshFilesIn("."), 0);

  try {
    replaceWholeFile(files, "missing/LIST", "new");
    ADD_FAILURE() << "made";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code(), 53);
    EXPECT_EQ(std::string(error.what()),
              "creating a file beside missing/LIST: No such file or directory");
  }
}

TEST_F(Replacement, WhatAStopLeftIsClearedAwayButNotAReplacementAtWork) {
  dir.write(".LIST.left01", "left by a stop");
  fs::create_directory("lists");
  dir.write("lists/.LIST.left02", "another folder's");
  FileReplacement working(files, "LIST");
  working.write("new");
  removeLeftReplacements("LIST");
  EXPECT_FALSE(dir.exists(".LIST.left01"));
  EXPECT_TRUE(dir.exists("lists/.LIST.left02"));
  EXPECT_EQ(freshFilesIn("."), 1) << "the replacement at work keeps its fresh file";
  working.commit();
  EXPECT_EQ(dir.read("LIST"), "new");
  removeLeftReplacements("lists/LIST");
  EXPECT_FALSE(dir.exists("lists/.LIST.left02"));
}

TEST_F(Replacement, AWholeFileIsReadAsFarAsItIsAsked) {
  dir.write("LIST", "0123456789");
  EXPECT_EQ(readWholeFile(files, "LIST"), "0123456789");
  EXPECT_EQ(readWholeFile(files, "LIST", 4), "0123");
  EXPECT_EQ(readWholeFile(files, "LIST", 40), "0123456789");
}

}  // namespace
}  // namespace vocabolo::testing

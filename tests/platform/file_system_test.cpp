// The file system's rules for hostile names: no open blocks, only a regular
// file is taken (after following links), anything else is refused as error
// 75 naming the file and what it is, and a file the program makes for itself
// replaces whatever stood under its name without writing through it.
#include "platform/file_system.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace vocabolo::testing {
namespace {

namespace fs = std::filesystem;

// Binding is what makes the entry in the folder, and it stays there after the descriptor is
// closed.
void makeSocket(const std::string& name) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and the copy stops one byte short of the array, so the path always
  // ends in a zero byte, which copy itself does not add.
  name.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

struct Case {
  const char* name;
  std::function<void()> plant;  // makes "X" in the current directory
  int code;
  const char* detail;
};

// The kinds that can be looked up give 75, and the device case shows that the link is followed
// before the kind is named. A loop has no end to look at: the lookup itself fails, hence 76 and
// the system's own words.
const Case kCases[] = {
    {"Fifo", [] { ::mkfifo("X", 0600); }, 75, "X is a FIFO, not a file"},
    {"Directory", [] { fs::create_directory("X"); }, 75, "X is a directory, not a file"},
    {"DeviceThroughALink", [] { fs::create_symlink("/dev/null", "X"); }, 75,
     "X is a character device, not a file"},
    {"Socket", [] { makeSocket("X"); }, 75, "X is a socket, not a file"},
    {"LoopOfLinks",
     [] {
       fs::create_symlink("Y", "X");
       fs::create_symlink("X", "Y");
     },
     76, "looking up X: Too many levels of symbolic links"},
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class HostileName : public ::testing::TestWithParam<Case> {};

TEST_P(HostileName, IsRefusedByEveryOpenWithoutBlocking) {
  const Case& c = GetParam();
  TempDir dir;
  c.plant();
  const auto entries = [&] {
    return std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
  };
  // Counted after planting, since the number differs by case: the loop of links leaves two
  // entries, the others one.
  const auto before = entries();
  PosixFileSystem files;
  // An ordinary open of a FIFO for reading waits until a writer comes, so an open that blocked
  // would hang the test here.
  const std::function<void()> opens[] = {
      [&] { files.openOrCreate("X"); },
      [&] { files.openForReading("X"); },
  };
  for (const auto& open : opens) {
    try {
      open();
      // Records the failure without leaving the loop, so the second way of opening is still tried.
      ADD_FAILURE() << "opened";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code(), c.code);
      EXPECT_EQ(std::string(error.what()), c.detail);
    }
  }
  EXPECT_EQ(entries(), before) << "nothing was created";
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, HostileName, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FileSystem, AFileMadeForItselfReplacesAPlantedLinkAndNeverWritesThroughIt) {
  TempDir dir;
  dir.write("target", "precious");
  fs::create_symlink(dir.path() / "target", "$$$$$$$$.$$$");
  // Creating through a dangling link would make the file it points to, so this case needs its own
  // check.
  fs::create_symlink(dir.path() / "nowhere", "ZSORTJOB.CMD");  // a dangling one
  PosixFileSystem files;
  writeWholeFile(files, "$$$$$$$$.$$$", "screen");
  writeWholeFile(files, "ZSORTJOB.CMD", "job");
  EXPECT_EQ(dir.read("target"), "precious");
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere")) << "no file made where the link pointed";
  for (const char* name : {"$$$$$$$$.$$$", "ZSORTJOB.CMD"}) {
    // symlink_status looks at the entry itself; status would follow a link that was still there
    // and call it a regular file too.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name;
  }
  EXPECT_EQ(dir.read("$$$$$$$$.$$$"), "screen");

  // A file of that name is replaced as well; a directory is refused.
  writeWholeFile(files, "ZSORTJOB.CMD", "new");
  EXPECT_EQ(dir.read("ZSORTJOB.CMD"), "new");
  fs::create_directory("D");
  try {
    files.createEmpty("D");
    ADD_FAILURE() << "made";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code(), 75);
    EXPECT_EQ(std::string(error.what()), "D is a directory, not a file");
  }
}

TEST(FileSystem, DictionaryFilesAreFollowedThroughLinks) {
  TempDir dir;
  fs::create_directory("real");
  dir.write("real/DATA", "abc");
  fs::create_symlink("real/DATA", "LINK");
  PosixFileSystem files;
  EXPECT_EQ(files.status("LINK").kind, FileKind::Regular);
  EXPECT_EQ(files.status("LINK").length, 3u);
  EXPECT_EQ(files.status("MISSING").kind, FileKind::Missing);
  // Offset 3 is the end of "abc", so the write makes the file longer, and the result shows that
  // opening kept the old bytes. The temporary file object is gone before the next line reads.
  files.openOrCreate("LINK")->writeAt(3, "d");
  EXPECT_EQ(dir.read("real/DATA"), "abcd");
}

}  // namespace
}  // namespace vocabolo::testing

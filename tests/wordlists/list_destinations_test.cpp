// Where vocabolo-export's --output may lead: a new or an old file, replaced
// whole; a FIFO or a device, written as a stream and left as it is; links
// followed; and refused, with nothing written, a directory and every name
// that leads to a file of the dictionary. Devices only in a mount namespace
// of the test's own, with its own device nodes; standard output closed,
// full, or named as a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "tests/support/test_dictionary.h"
#include "tests/wordlists/word_list_fixture.h"

namespace vocabolo::testing {
namespace {

namespace fs = std::filesystem;

const std::string kList =
    "English\tItalian\tSounds like\tEnglish phrase 1\tEnglish phrase 2\tItalian phrase 1\t"
    "Italian phrase 2\tSounds like 1\tSounds like 2\ncat\tgatto\t\t\t\t\t\t\t\n";

// What a reader of the FIFO `path` gets until its writer closes it; it
// gives up after ten seconds without a byte, so a writer that never comes
// cannot hang the test.
std::string readFifo(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  std::string got;
  char buffer[4096];
  for (pollfd wait{fd, POLLIN, 0}; ::poll(&wait, 1, 10'000) > 0;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return got;
}

bool isLink(const char* name) {
  return fs::is_symlink(fs::symlink_status(name));
}

struct Destination {
  const char* name;
  std::function<void()> plant;  // what stands under the names first
  const char* output;
  int status;
  const char* said;                         // on standard error; "" for nothing
  std::function<void(TempDir&)> then = {};  // what is there afterwards
  const char* fifo = nullptr;               // read while the export runs
};

void PrintTo(const Destination& c, std::ostream* out) {
  *out << c.name;
}

const Destination kDestinations[] = {
    {"ANewFile", [] {}, "out.tsv", 0, "",
     [](TempDir& dir) { EXPECT_EQ(dir.read("out.tsv"), kList); }},
    {"AnOldFileIsReplacedWholeAndKeepsItsPermissions",
     [] {
       ::close(::open("out.tsv", O_CREAT | O_WRONLY, 0600));
       ::chmod("out.tsv", 0600);
     },
     "out.tsv", 0, "",
     [](TempDir& dir) {
       EXPECT_EQ(dir.read("out.tsv"), kList);
       EXPECT_EQ(fs::status("out.tsv").permissions(),
                 fs::perms::owner_read | fs::perms::owner_write);
     }},
    {"ALinkToAFileReplacesTheFileAndStays",
     [] {
       fs::create_directory("lists");
       std::ofstream("lists/old.tsv") << "old";
       fs::create_symlink("lists/old.tsv", "out.tsv");
     },
     "out.tsv", 0, "",
     [](TempDir& dir) {
       EXPECT_TRUE(isLink("out.tsv"));
       EXPECT_EQ(dir.read("lists/old.tsv"), kList);
     }},
    {"ALinkThatLeadsNowhereMakesItsFile", [] { fs::create_symlink("made.tsv", "out.tsv"); },
     "out.tsv", 0, "",
     [](TempDir& dir) {
       EXPECT_TRUE(isLink("out.tsv"));
       EXPECT_EQ(dir.read("made.tsv"), kList);
     }},
    {"AFifoIsWrittenAsAStream", [] { ::mkfifo("out.fifo", 0600); }, "out.fifo", 0, "",
     [](TempDir&) { EXPECT_TRUE(fs::is_fifo("out.fifo")); }, "out.fifo"},
    {"ALinkToAFifoWritesTheFifo",
     [] {
       ::mkfifo("real.fifo", 0600);
       fs::create_symlink("real.fifo", "out.fifo");
     },
     "out.fifo", 0, "",
     [](TempDir&) {
       EXPECT_TRUE(isLink("out.fifo"));
       EXPECT_TRUE(fs::is_fifo("real.fifo"));
     },
     "real.fifo"},
    {"ADirectory", [] { fs::create_directory("out"); }, "out", 1, "/out: it is a directory",
     [](TempDir&) { EXPECT_TRUE(fs::is_empty("out")); }},
    {"TheEntryFile", [] {}, "VOCABOLO.DAT", 1, "it is VOCABOLO.DAT, a file of the dictionary"},
    {"TheIndexThroughALink", [] { fs::create_symlink("VOCABOLO.ISI", "out.tsv"); }, "out.tsv", 1,
     "/out.tsv: it is VOCABOLO.ISI, a file of the dictionary"},
    {"TheControlFileThroughAHardLink", [] { fs::create_hard_link("VOCABOLO.MAP", "out.tsv"); },
     "out.tsv", 1, "it is VOCABOLO.MAP, a file of the dictionary"},
    {"TheDictionaryThroughALinkToItsFolder", [] { fs::create_directory_symlink(".", "alias"); },
     "alias/VOCABOLO.DAT", 1, "it is VOCABOLO.DAT"},
    {"AJournalNotThereYet", [] {}, "VOCABOLO.JNL", 1,
     "it would be VOCABOLO.JNL, a file of the dictionary",
     [](TempDir& dir) { EXPECT_FALSE(dir.exists("VOCABOLO.JNL")); }},
    {"AJournalInSmallLetters", [] {}, "vocabolo.jnl", 1, "it would be VOCABOLO.JNL",
     [](TempDir& dir) { EXPECT_FALSE(dir.exists("vocabolo.jnl")); }},
    {"AJournalThroughALinkThatLeadsNowhereYet",
     [] { fs::create_symlink("VOCABOLO.JNL", "out.tsv"); }, "out.tsv", 1,
     "it would be VOCABOLO.JNL", [](TempDir& dir) { EXPECT_FALSE(dir.exists("VOCABOLO.JNL")); }},
};

class ExportDestination : public ::testing::TestWithParam<Destination> {};

TEST_P(ExportDestination, IsWrittenAsItsKindAsksOrRefused) {
  const Destination& c = GetParam();
  TempDir dir;
  TestDictionary().add({"cat", "gatto"});
  c.plant();
  const std::string before = dictionaryBytes();
  std::string read;
  std::thread reader;
  if (c.fifo != nullptr) reader = std::thread([&] { read = readFifo(c.fifo); });
  ExportOptions options;
  options.output = dir.path() / c.output;
  const ProgramRun run = exportList(options);
  if (reader.joinable()) reader.join();
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(run.out, "");
  if (c.said[0] == '\0') {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with("; nothing was exported.\n")) << run.err;
  }
  if (c.fifo != nullptr) {
    EXPECT_EQ(read, kList);
  }
  EXPECT_EQ(dictionaryBytes(), before);
  if (c.then) c.then(dir);
  // No temporary file is left beside it.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(WordLists, ExportDestination, ::testing::ValuesIn(kDestinations),
                         [](const auto& test) { return std::string(test.param.name); });

// An export stopped before it was done (a kill) leaves its fresh file beside
// the list; the next export to that list clears away every such file that
// no export is writing, and nothing else.
TEST(ExportLeftovers, TheNextExportClearsWhatAStoppedOneLeftBesideItsFile) {
  TempDir dir;
  TestDictionary().add({"cat", "gatto"});
  dir.write("lists.tsv", "the old list\n");
  const char* left[] = {".lists.tsv.AbC123", ".lists.tsv.q9Zk0X"};
  const char* kept[] = {".lists.tsv.Wr1ting", ".lists.tsv.toolong", ".other.tsv.AbC123",
                        "lists.tsv.AbC123"};
  for (const char* name : left) dir.write(name, "left by a stop");
  for (const char* name : kept) dir.write(name, "not left by a stop of this list's export");
  // One that an export is writing now: it holds it.
  dir.write(".lists.tsv.Busy42", "being written");
  const int writing = ::open(".lists.tsv.Busy42", O_RDONLY);
  ASSERT_EQ(::flock(writing, LOCK_EX | LOCK_NB), 0);

  ExportOptions options;
  options.output = dir.path() / "lists.tsv";
  const ProgramRun run = exportList(options);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.read("lists.tsv"), kList);
  for (const char* name : left) EXPECT_FALSE(dir.exists(name)) << name;
  for (const char* name : kept) EXPECT_TRUE(dir.exists(name)) << name;
  EXPECT_TRUE(dir.exists(".lists.tsv.Busy42")) << "one being written is passed by";
  ::close(writing);
}

// The program itself, on standard output and on devices.
class ExportProgram : public ::testing::Test {
 protected:
  ExportProgram() {
    TestDictionary dictionary;
    for (int n = 0; n < 100; ++n) dictionary.add({"word" + std::to_string(n), "parola"});
    exporter = programPath("vocabolo-export") + " " + dir.path().string();
  }

  TempDir dir;
  std::string exporter;
};

TEST_F(ExportProgram, StandardOutputClosedOrFullIsAFailure) {
  const char* kClearly = "vocabolo-export: the list could not be written out in full.\n";
  ShellRun closed = runShell(exporter + " 2>&1 >&-");
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.out, kClearly);
  // A file that may grow no further than 512 bytes is a full disk to it.
  ShellRun full = runShell("ulimit -f 1; " + exporter + " 2>&1 >limited.tsv");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.out, kClearly);
}

TEST_F(ExportProgram, StandardOutputNamedAsAFileIsStandardOutput) {
  // Replacing the file would leave the shell's redirection writing a file
  // that no name leads to.
  dir.write("out.tsv", "first\n");
  const ShellRun run = runShell(exporter + " --output=/proc/self/fd/1 >>out.tsv");
  EXPECT_EQ(run.status, 0);
  const std::string list = dir.read("out.tsv");
  EXPECT_TRUE(list.starts_with("first\nEnglish\t")) << list;
  EXPECT_TRUE(list.ends_with("word99\tparola\t\t\t\t\t\t\t\n")) << list;
}

// /dev/null and /dev/full of the test's own, in a mount namespace made for
// the purpose: a tmpfs with the two device nodes.
TEST_F(ExportProgram, DevicesAreWrittenAsStreamsAndLeftAsTheyAre) {
  fs::create_directory("dev");
  const std::string dev = (dir.path() / "dev").string();
  const ShellRun run = runShell(
      "unshare -m sh -c 'mount -t tmpfs tmpfs " + dev + " && mknod " + dev +
      "/null c 1 3 && mknod " + dev + "/full c 1 7 || exit 99; " + exporter + " --output=" + dev +
      "/null 2>&1; echo null $?; test -c " + dev + "/null && echo still a device; " + exporter +
      " --output=" + dev + "/full 2>&1; echo full $?' 2>/dev/null");
  if (run.status == 99 || run.out.empty()) GTEST_SKIP() << "no mount namespace here: " << run.out;
  EXPECT_EQ(run.out, "null 0\nstill a device\nvocabolo-export: writing " + dev +
                         "/full: No space left on device; the list was not written out in full.\n"
                         "full 1\n");
}

}  // namespace
}  // namespace vocabolo::testing

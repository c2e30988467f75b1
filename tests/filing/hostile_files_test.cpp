// The whole program on files that are not what it expects: a FIFO, a
// directory, a device, a loop of links, a huge sparse file, a journal of
// other files, an index that has lost count. Each start or operation ends in
// its message, with last words that name the file and what is wrong, and
// leaves every file of the folder as it was: none changed, none made.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>

#include "platform/exit_status.h"
#include "store/data_files.h"
#include "store/journal_format.h"
#include "tests/filing/filing_test_keys.h"
#include "tests/store/index_fixture.h"

namespace vocabolo::testing {
namespace {

namespace fs = std::filesystem;

// The cases point at these strings, and the test recognises the title screen case by the address
// of kNoTitle, so a case must name the string itself, not an equal copy.
const std::string kPathNotFound = "Path not found. No recovery possible. Program aborting.";
const std::string kInternalError =
    "BASIC Interpreter Error. No recovery possible. Program aborting.";
// The title screen's handler clears the screen as it ends; its words stay.
const std::string kNoTitle = "THE FILE USR.SCR IS MISSING";

// Every name in the folder with what it is: a link's target, a small file's
// bytes, a large one's length, or the kind of anything else.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> seen;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    std::error_code error;
    // Links come first because the checks below follow them: a link to /dev/zero would count as a
    // device, and a loop has no file at its end to ask about. The target is recorded as written,
    // without being followed.
    if (entry.is_symlink()) {
      seen[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file(error) && entry.file_size() > (1u << 20)) {
      // Above 1,048,576 bytes the length stands for the contents, so that a sparse file of
      // 42,000,000,000 bytes is not read into memory.
      seen[name] = "file of " + std::to_string(entry.file_size()) + " bytes";
    } else if (entry.is_regular_file(error)) {
      std::ifstream in(entry.path(), std::ios::binary);
      seen[name] = std::string(std::istreambuf_iterator<char>(in), {});
    } else {
      // A FIFO or a directory is noted by its type and not opened: opening a FIFO for reading
      // would wait for a writer that does not come.
      seen[name] = "kind " + std::to_string(static_cast<int>(entry.status().type()));
    }
  }
  return seen;
}

// Writes the start of the file, then stretches it to the given length; the added part reads as
// zero bytes. truncate gets the bare name, so the scenario's folder must be the current directory.
// A failed ASSERT_EQ leaves only this function, and the caller goes on.
void sparse(const TempDir& dir, const char* name, const std::string& start, std::uint64_t length) {
  dir.write(name, start);
  ASSERT_EQ(::truncate(name, static_cast<off_t>(length)), 0);
}

struct Case {
  const char* name;
  std::function<void(TempDir&)> plant;
  std::string keys;
  const std::string* message;         // on row 23, or first in the last words for the title screen
  const char* detail;                 // in the last words
  int status = exit_status::kNoFile;  // the exit status
};

const Case kCases[] = {
    {"JournalAsFifo", [](TempDir&) { ::mkfifo(kJournalFileName, 0600); }, "", &kPathNotFound,
     "VOCABOLO.JNL is a FIFO, not a file"},
    {"TitleScreenAsFifo",
     [](TempDir&) {
       fs::remove("USR.SCR");
       ::mkfifo("USR.SCR", 0600);
     },
     "\r", &kNoTitle, "USR.SCR is a FIFO, not a file"},
    {"EntryFileAsFifo",
     [](TempDir&) {
       fs::remove(kEntryFileName);
       ::mkfifo(kEntryFileName, 0600);
     },
     addKeys({"Z"}), &kPathNotFound, "VOCABOLO.DAT is a FIFO, not a file"},
    {"IndexAsDirectory",
     [](TempDir&) {
       fs::remove(kIndexFileName);
       fs::create_directory(kIndexFileName);
     },
     "", &kPathNotFound, "VOCABOLO.ISI is a directory, not a file"},
    {"ControlFileAsDevice",
     [](TempDir&) {
       fs::remove(kControlFileName);
       fs::create_symlink("/dev/zero", kControlFileName);
     },
     "", &kPathNotFound, "VOCABOLO.MAP is a character device, not a file"},
    {"EntryFileInALoopOfLinks",
     [](TempDir&) {
       fs::remove(kEntryFileName);
       fs::create_symlink("LOOP", kEntryFileName);
       fs::create_symlink(kEntryFileName, "LOOP");
     },
     "", &kPathNotFound, "looking up VOCABOLO.DAT: Too many levels of symbolic links"},
    {"HugeSparseEntryFile",
     [](TempDir& dir) { sparse(dir, kEntryFileName, dir.read(kEntryFileName), 42'000'000'000); },
     "", &kInternalError,
     "VOCABOLO.DAT is 42000000000 bytes long, longer than the 32767 records it can hold",
     exit_status::kDamaged},
    {"HugeSparseIndex",
     [](TempDir& dir) { sparse(dir, kIndexFileName, dir.read(kIndexFileName), 1ull << 33); }, "",
     &kInternalError,
     "VOCABOLO.ISI is 8589934592 bytes long, longer than the 32767 nodes it can hold",
     exit_status::kDamaged},
    {"HugeSparseJournal",
     [](TempDir& dir) { sparse(dir, kJournalFileName, "VOCJRNL2", 1ull << 36); }, "",
     &kInternalError,
     "VOCABOLO.JNL is 68719476736 bytes long, longer than any operation writes; it is left in "
     "place",
     exit_status::kDamaged},
    {"ForeignJournal",
     [](TempDir& dir) {
       dir.write(kJournalFileName, encodeJournal({468 * 3, 25 * 3, 56},
                                                 {{JournalFile::Index, 2, nodeBytes(0, 0, "OTHER"),
                                                   0, nodeBytes(0, 0, "OTHER", kNodeDeleted)}}));
     },
     "", &kInternalError,
     "VOCABOLO.JNL belongs to other files: record 2 of VOCABOLO.ISI holds neither what the "
     "journal found there nor what it wrote; it is left in place",
     exit_status::kDamaged},
    {"JournalOfLongerFiles",
     [](TempDir& dir) {
       dir.write(kJournalFileName, encodeJournal({468 * 4, 25 * 3, 56}, {}));
     },
     "", &kInternalError,
     "VOCABOLO.JNL belongs to other files: VOCABOLO.DAT is 1404 bytes long, shorter than the "
     "1872 bytes the journal found; it is left in place",
     exit_status::kDamaged},
    {"ZeroedRoot", [](TempDir& dir) { dir.write(kControlFileName, controlBytes(0, 3, 3)); },
     addKeys({"Z"}), &kInternalError, "control record (0, 3, 3) does not fit an index of 3 nodes",
     exit_status::kDamaged},
    {"IndexCutToNothing", [](TempDir& dir) { dir.write(kIndexFileName, ""); }, addKeys({"Z"}),
     &kInternalError,
     "entry record 1 of VOCABOLO.DAT holds an entry that the index does not count; nothing is "
     "written",
     exit_status::kDamaged},
    {"ControlFileMissing", [](TempDir&) { fs::remove(kControlFileName); }, "", &kInternalError,
     "VOCABOLO.ISI holds nodes, but VOCABOLO.MAP is missing", exit_status::kDamaged},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class HostileFiles : public ::testing::TestWithParam<Case> {};

TEST_P(HostileFiles, EndInAMessageNamingTheFileAndChangeNothing) {
  const Case& c = GetParam();
  Scenario s;
  addEntries({{"house", "casa"}, {"dog", "cane"}, {"tree", "albero"}});
  c.plant(s.dir());
  const auto before = snapshot(s.dir().path());

  s.type(c.keys);
  const RunEnd end = s.run();
  EXPECT_FALSE(end.scriptEnded) << "the program went on";
  EXPECT_EQ(end.end.status, c.status);
  const auto length = static_cast<int>(c.message->size());
  EXPECT_EQ(c.message == &kNoTitle ? end.end.farewell.substr(0, c.message->size())
                                   : s.text(23, 1, length),
            *c.message);
  EXPECT_NE(end.end.farewell.find(c.detail), std::string::npos) << end.end.farewell;
  EXPECT_TRUE(snapshot(s.dir().path()) == before) << "a file was changed or made";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFiles, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(HostileTitleScreen, AHugeSparseImageIsReadOnlyAsFarAsAScreenHolds) {
  Scenario s;
  // A whole screen's image, then 8 GiB more than its header says.
  const std::string image = testTitleScreen();
  sparse(s.dir(), "USR.SCR", image, 8ull << 30);
  const RunEnd end = s.run();
  EXPECT_TRUE(end.scriptEnded) << end.end.farewell;
  // The count fills 12 columns from column 62, six for the number and then the word, so the blank
  // before WORDS stands in column 68 whatever the count.
  EXPECT_EQ(s.text(1, 68, 6), " WORDS") << "the entry screen, after the title";
}

}  // namespace
}  // namespace vocabolo::testing

// The job file: the jobs the report writes, read field by field, and every
// job zsort cannot carry out refused with one line on the error stream, a
// non-zero exit and the old list left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/zsort/zsort_fixture.h"
#include "zsort/sort_job.h"

namespace vocabolo::testing {
namespace {

struct GoodJob {
  const char* label;
  std::string text;
  // The members are filled in the order of the job's five lines: entry file, record length, key
  // type, key width, key offset.
  SortJob expected;
};

// Besides the report's own jobs, the table holds forms that are accepted too: line feeds alone, a
// last line without an end, a plus sign and leading zeros. Three cases touch the limit where
// offset and width add up to exactly the record length: 92 + 8 = 100, 448 + 20 = 468 and 0 + 1 =
// 1.
const GoodJob kGoodJobs[] = {
    {"field 1 as the report writes it",
     "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 0 \r\n",
     {"VOCABOLO.DAT", 468, KeyType::Text, 20, 0}},
    {"field 2 as the report writes it",
     "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 20 \r\n",
     {"VOCABOLO.DAT", 468, KeyType::Text, 20, 20}},
    {"field 3 as the report writes it",
     "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 40 \r\n",
     {"VOCABOLO.DAT", 468, KeyType::Text, 20, 40}},
    {"line feeds alone",
     "VOCABOLO.DAT\n 468 \nA\n 20 \n 20 \n",
     {"VOCABOLO.DAT", 468, KeyType::Text, 20, 20}},
    {"no end on the last line",
     "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 40 ",
     {"VOCABOLO.DAT", 468, KeyType::Text, 20, 40}},
    {"a number key, plain and signed numbers",
     "WORDS.DAT\r\n+100\r\nN\r\n0008\r\n92\r\n",
     {"WORDS.DAT", 100, KeyType::Number, 8, 92}},
    {"a key that ends the record",
     "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 448 \r\n",
     {"VOCABOLO.DAT", 468, KeyType::Text, 20, 448}},
    {"a key that is the whole record",
     "K\r\n 1 \r\nA\r\n 1 \r\n 0 \r\n",
     {"K", 1, KeyType::Text, 1, 0}},
};

TEST(SortJobTest, ReadsTheJobsTheReportWrites) {
  // The lines take 14 + 7 + 3 + 6 + 5 = 35 bytes with their ends. An offset of two digits makes
  // the other two jobs one byte longer.
  EXPECT_EQ(kGoodJobs[0].text.size(), 35u);
  EXPECT_EQ(kGoodJobs[1].text.size(), 36u);
  EXPECT_EQ(kGoodJobs[2].text.size(), 36u);
  // Ties jobText to a job written out by hand, so the jobs that other tests build with it are
  // known to have the report's form.
  EXPECT_EQ(kGoodJobs[1].text, jobText("VOCABOLO.DAT", 468, "A", 20, 20));
  for (const GoodJob& c : kGoodJobs) {
    SCOPED_TRACE(c.label);
    const SortJob job = parseSortJob(c.text);
    EXPECT_EQ(job.entryFile, c.expected.entryFile);
    EXPECT_EQ(job.recordLength, c.expected.recordLength);
    EXPECT_EQ(job.keyType, c.expected.keyType);
    EXPECT_EQ(job.keyWidth, c.expected.keyWidth);
    EXPECT_EQ(job.keyOffset, c.expected.keyOffset);
  }
}

// What lies in the directory besides the job file.
enum class Setup {
  Entries,           // VOCABOLO.DAT with three entries
  NoJob,             // no ZSORTJOB.CMD at all
  JobIsDirectory,    // ZSORTJOB.CMD is a directory
  NoEntryFile,       // no VOCABOLO.DAT
  EntryIsDirectory,  // VOCABOLO.DAT is a directory
  EntryInSubfolder,  // a good VOCABOLO.DAT in sub/ and in SUB\ (a file of that name) only
  EntryBytes,        // VOCABOLO.DAT of `entryBytes` blanks
};

struct Refusal {
  const char* label;
  // May hold "$DIR", which prepare replaces with the path of the test's directory.
  std::string job;
  Setup setup;
  std::string message;  // a part of the one message line
  // Read for Setup::EntryBytes alone, so the other rows leave it out.
  std::size_t entryBytes = 0;
};

// kJob and kHead must stay above kRefusals: objects of one source file are initialised from top to
// bottom, and the table copies both.
const std::string kJob = jobText("VOCABOLO.DAT", 468, "A", 20, 0);
const std::string kHead = "VOCABOLO.DAT\r\n 468 \r\n";

// Takes each line as text, where jobText takes numbers, so that a row can hold what no number
// gives, such as " 46x " or an empty line. The caller supplies the blanks around a number.
std::string jobWith(const std::string& name, const std::string& length, const std::string& type,
                    const std::string& width, const std::string& offset) {
  return jobLine(name) + jobLine(length) + jobLine(type) + jobLine(width) + jobLine(offset);
}

// Most rows spoil one thing in an otherwise good job, so the message can be tied to it. kJob ends
// in a line end, and one more makes a sixth, empty line. A key at offset 449 with width 20 ends at
// 469, one past 468. In the last row 2 * 32767 + 1 = 65535 bytes make 32767 whole records and one
// byte over, which counts as record 32768. A position in the list is a 16-bit signed number, so
// 32767 is the highest it can hold.
const Refusal kRefusals[] = {
    {"no job file", "", Setup::NoJob, "opening ZSORTJOB.CMD: No such file or directory"},
    {"job file is a directory", "", Setup::JobIsDirectory,
     "ZSORTJOB.CMD is a directory, not a file"},
    {"empty job file", "", Setup::Entries, "ZSORTJOB.CMD has 0 lines, not 5"},
    {"four lines", kHead + "A\r\n 20 \r\n", Setup::Entries, "has 4 lines, not 5"},
    {"a sixth line", kJob + "\r\n", Setup::Entries, "has 6 lines, not 5"},
    {"no entry file", kJob, Setup::NoEntryFile, "opening VOCABOLO.DAT: No such file or directory"},
    {"entry file is a directory", kJob, Setup::EntryIsDirectory,
     "VOCABOLO.DAT is a directory, not a file"},
    {"name in a subfolder", jobWith("sub/VOCABOLO.DAT", " 468 ", "A", " 20 ", " 0 "),
     Setup::EntryInSubfolder, "\"sub/VOCABOLO.DAT\" is not a name in this directory"},
    {"DOS name in a subfolder", jobWith("SUB\\VOCABOLO.DAT", " 468 ", "A", " 20 ", " 0 "),
     Setup::EntryInSubfolder, "is not a name in this directory"},
    {"name in the parent", jobWith("../VOCABOLO.DAT", " 468 ", "A", " 20 ", " 0 "), Setup::Entries,
     "is not a name in this directory"},
    {"absolute name of a real file", jobWith("$DIR/VOCABOLO.DAT", " 468 ", "A", " 20 ", " 0 "),
     Setup::Entries, "is not a name in this directory"},
    {"the parent itself", jobWith("..", " 468 ", "A", " 20 ", " 0 "), Setup::Entries,
     "\"..\" is not a name in this directory"},
    {"no name", jobWith("", " 468 ", "A", " 20 ", " 0 "), Setup::Entries,
     "line 1: no entry file name"},
    {"record length not a number", jobWith("VOCABOLO.DAT", " 46x ", "A", " 20 ", " 0 "),
     Setup::Entries, "line 2: record length \" 46x \" is not a number"},
    {"record length blank", jobWith("VOCABOLO.DAT", " ", "A", " 20 ", " 0 "), Setup::Entries,
     "line 2: record length \" \" is not a number"},
    {"record length two numbers", jobWith("VOCABOLO.DAT", " 46 8 ", "A", " 20 ", " 0 "),
     Setup::Entries, "is not a number"},
    {"record length 0", jobWith("VOCABOLO.DAT", " 0 ", "A", " 20 ", " 0 "), Setup::Entries,
     "line 2: record length 0 is below 1"},
    {"record length negative", jobWith("VOCABOLO.DAT", "-468 ", "A", " 20 ", " 0 "), Setup::Entries,
     "line 2: record length -468 is below 1"},
    {"record length too large", jobWith("VOCABOLO.DAT", " 99999999999 ", "A", " 20 ", " 0 "),
     Setup::Entries, "line 2: record length \" 99999999999 \" is too large"},
    {"display-only type", jobWith("VOCABOLO.DAT", " 468 ", "Z", " 20 ", " 0 "), Setup::Entries,
     "line 3: key type \"Z\" is neither A nor N"},
    {"small letter type", jobWith("VOCABOLO.DAT", " 468 ", "a", " 20 ", " 0 "), Setup::Entries,
     "key type \"a\" is neither A nor N"},
    {"no type", jobWith("VOCABOLO.DAT", " 468 ", "", " 20 ", " 0 "), Setup::Entries,
     "key type \"\" is neither A nor N"},
    {"key width 0", jobWith("VOCABOLO.DAT", " 468 ", "A", " 0 ", " 0 "), Setup::Entries,
     "line 4: key width 0 is below 1"},
    {"key width not a number", jobWith("VOCABOLO.DAT", " 468 ", "A", "twenty", " 0 "),
     Setup::Entries, "line 4: key width \"twenty\" is not a number"},
    {"key offset negative", jobWith("VOCABOLO.DAT", " 468 ", "A", " 20 ", "-1 "), Setup::Entries,
     "line 5: key offset -1 is below 0"},
    {"key one byte beyond the record", jobWith("VOCABOLO.DAT", " 468 ", "A", " 20 ", " 449 "),
     Setup::Entries, "key at offset 449, width 20, goes beyond the record length 468"},
    {"key wider than the record", jobWith("VOCABOLO.DAT", " 468 ", "A", " 469 ", " 0 "),
     Setup::Entries, "goes beyond the record length 468"},
    {"32768 records", jobWith("VOCABOLO.DAT", " 1 ", "A", " 1 ", " 0 "), Setup::EntryBytes,
     "VOCABOLO.DAT holds 32768 records, more than 32767", 32768},
    {"a part record after 32767", jobWith("VOCABOLO.DAT", " 2 ", "A", " 1 ", " 0 "),
     Setup::EntryBytes, "VOCABOLO.DAT holds 32768 records, more than 32767", 2 * 32767 + 1},
};

void prepare(const TempDir& dir, const Refusal& c) {
  namespace fs = std::filesystem;
  // A copy, because the table's row is constant and is used twice, each time with another
  // directory.
  std::string job = c.job;
  // An absolute path is known just while the test runs, so the table holds a mark for it. With the
  // path filled in, the job names a file that exists, and it is refused for the form of the name.
  if (const auto at = job.find("$DIR"); at != std::string::npos) {
    job.replace(at, 4, dir.path().string());
  }
  if (c.setup == Setup::JobIsDirectory) {
    fs::create_directory(dir.path() / "ZSORTJOB.CMD");
  } else if (c.setup != Setup::NoJob) {
    // An empty job still gives an empty file, which is a different case from NoJob, where none is
    // written.
    dir.write("ZSORTJOB.CMD", job);
  }
  const std::string entries = entryRecord("house", "casa", "") + entryRecord("cat", "gatto", "") +
                              entryRecord("dog", "cane", "");
  switch (c.setup) {
    case Setup::NoEntryFile:
      break;
    case Setup::EntryIsDirectory:
      fs::create_directory(dir.path() / "VOCABOLO.DAT");
      break;
    // Good entries lie where the job's name points, so opening the file would succeed and the
    // refusal must come from the name itself.
    case Setup::EntryInSubfolder:
      fs::create_directory(dir.path() / "sub");
      dir.write("sub/VOCABOLO.DAT", entries);
      // To a POSIX system the backslash is an ordinary character, so this makes a single file in
      // the directory and no folder.
      dir.write("SUB\\VOCABOLO.DAT", entries);
      break;
    case Setup::EntryBytes:
      dir.write("VOCABOLO.DAT", std::string(c.entryBytes, ' '));
      break;
    // NoJob and JobIsDirectory come here too: their entry file is good, which leaves the job file
    // as the one thing amiss.
    default:
      dir.write("VOCABOLO.DAT", entries);
  }
}

// Every file of the directory whose name holds the list's: the list, and a
// new one beside it that was not put in place.
int listFiles(const TempDir& dir) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // Looks for the name anywhere in the file name, so a new list left under a longer name is
    // counted as well.
    if (entry.path().filename().string().find("SRTDLIST.FW3") != std::string::npos) ++count;
  }
  return count;
}

TEST(SortJobTest, RefusesWhatItCannotUseAndWritesNoList) {
  // Two positions, while the usual entry file has three records, so a new list could not be
  // mistaken for the old one.
  const std::string oldList = listBytes({2, 1});
  for (const Refusal& c : kRefusals) {
    // Each refusal runs without an old list, where none may appear, and with one, which must keep
    // its bytes.
    for (const bool withOldList : {false, true}) {
      SCOPED_TRACE(std::string(c.label) + (withOldList ? ", with an old list" : ""));
      TempDir dir;
      prepare(dir, c);
      if (withOldList) dir.write("SRTDLIST.FW3", oldList);

      std::ostringstream errors;
      EXPECT_NE(runZsortHere(errors), 0);
      const std::string message = errors.str();
      // Needed for the line check below as well: with an empty message both sides of that
      // comparison would be npos and it would pass.
      EXPECT_TRUE(message.starts_with("zsort: ")) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
      // The first line feed is also the last character, so the message is exactly one line.
      EXPECT_EQ(message.find('\n'), message.size() - 1) << message;

      EXPECT_EQ(dir.exists("SRTDLIST.FW3"), withOldList);
      if (withOldList) {
        EXPECT_EQ(dir.read("SRTDLIST.FW3"), oldList);
      }
      // Also finds a new list that was begun under another name and left behind, which the check
      // of the plain name would miss.
      EXPECT_EQ(listFiles(dir), withOldList ? 1 : 0);
    }
  }
}

TEST(SortJobTest, ControlBytesInANameDoNotBreakTheMessageLine) {
  TempDir dir;
  // The lone CR does not end the job's first line, as no line feed follows it. It stays in the
  // name, and the job still has five lines.
  dir.write("ZSORTJOB.CMD", jobWith("V\rX\x1b[2J.DAT", " 468 ", "A", " 20 ", " 0 "));
  std::ostringstream errors;
  EXPECT_NE(runZsortHere(errors), 0);
  // CR and the escape byte each become "?", while "[2J" is printable and stays. The name gets as
  // far as the opening of the file, so it is not refused for its form.
  EXPECT_EQ(errors.str(), "zsort: opening V?X?[2J.DAT: No such file or directory\n");
}

}  // namespace
}  // namespace vocabolo::testing

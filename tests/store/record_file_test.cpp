#include "store/record_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/run_time_error.h"
#include "store/record_run.h"
#include "tests/support/forwarding_file.h"
#include "tests/support/temp_dir.h"

namespace vocabolo {
namespace {

using namespace std::string_literals;

class RecordFileTest : public ::testing::Test {
 protected:
  RecordFile open(int recordLength) {
    return RecordFile(files_.openOrCreate("DATA.FIL"), recordLength);
  }

  testing::TempDir dir_;
  PosixFileSystem files_;
};

TEST_F(RecordFileTest, RecordsAreNumberedFromOneAndPaddedWithZeros) {
  RecordFile file = open(5);
  file.write(3, "ABCDEFG");  // cut to 5
  file.write(1, "XY");       // zero-padded
  EXPECT_EQ(dir_.read("DATA.FIL"), "XY\0\0\0"s + std::string(5, '\0') + "ABCDE");

  std::string record;
  file.read(3, record);
  EXPECT_EQ(record, "ABCDE");
  file.read(2, record);
  EXPECT_EQ(record, std::string(5, '\0'));
  file.read(9, record);  // past the end
  EXPECT_EQ(record, std::string(5, '\0'));
  EXPECT_EQ(file.length(), 15u);
  EXPECT_EQ(dir_.read("DATA.FIL").size(), 15u) << "reading past the end does not extend the file";

  try {
    file.read(0, record);
    FAIL() << "record 0 was read";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code(), err::kBadRecordNumber);
  }
}

TEST_F(RecordFileTest, ShortLastRecordEndsInZeros) {
  dir_.write("DATA.FIL", std::string(25, 'a') + "bbb");
  RecordFile file = open(25);
  std::string record;
  file.read(2, record);
  EXPECT_EQ(record, "bbb" + std::string(22, '\0'));
  file.read(1, record);
  EXPECT_EQ(record, std::string(25, 'a'));
}

TEST_F(RecordFileTest, RecordCounts) {
  struct Case {
    std::size_t bytes;
    std::int64_t rounded, whole;
  };
  const Case kCases[] = {{0, 0, 0}, {12, 0, 0}, {13, 1, 0}, {25, 1, 1}, {37, 1, 1}, {38, 2, 1}};
  for (const Case& c : kCases) {
    dir_.write("DATA.FIL", std::string(c.bytes, 'x'));
    RecordFile file = open(25);
    EXPECT_EQ(file.recordCountRounded(), c.rounded) << c.bytes << " bytes";
    EXPECT_EQ(file.recordCountWhole(), c.whole) << c.bytes << " bytes";
  }
}

// Reads, scans and writes in a random mix, each read checked against a plain
// copy of what the file must hold: by turns a record read alone and a run of
// a few records from it on, reaching past the file's end now and then, as
// the file is written, appended to and cut short.
TEST_F(RecordFileTest, ReadsAlwaysSeeWhatWasWritten) {
  struct Case {
    int recordLength;
    std::int64_t records;
  };
  const Case kCases[] = {{25, 50000}, {468, 3000}, {56, 3}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.recordLength);
    const std::string name = "MODEL" + std::to_string(c.recordLength);
    RecordFile file(files_.openOrCreate(name), c.recordLength);
    const auto length = static_cast<std::size_t>(c.recordLength);
    std::string model;
    std::mt19937 random(17);
    auto expected = [&](std::int64_t n) {
      std::string bytes =
          model.size() > (n - 1) * length ? model.substr((n - 1) * length, length) : "";
      bytes.resize(length, '\0');
      return bytes;
    };
    auto write = [&](std::int64_t n) {
      std::string bytes(length, '\0');
      for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
      file.write(n, bytes);
      const std::size_t end = static_cast<std::size_t>(n) * length;
      if (model.size() < end) model.resize(end, '\0');
      model.replace((n - 1) * length, length, bytes);
    };
    bool asRun = false;
    RecordRun run;
    auto check = [&](std::int64_t n) {
      if (asRun) {
        const std::int64_t count = 1 + static_cast<std::int64_t>(random() % 4);
        run.read(file, n, count);
        ASSERT_EQ(run.count(), count);
        for (std::int64_t i = n; i < n + count; ++i) {
          ASSERT_TRUE(run.holds(i));
          ASSERT_EQ(run.record(i), expected(i)) << "record " << i << " of a run from " << n;
        }
      } else {
        std::string record;
        file.read(n, record);
        ASSERT_EQ(record, expected(n)) << "record " << n;
      }
      asRun = !asRun;
    };

    std::int64_t scan = 1;
    std::uniform_int_distribution<std::int64_t> anyRecord(1, c.records + 2);
    for (int step = 0; step < 40000; ++step) {
      switch (random() % 8) {
        case 0:
          if (step % 5000 == 4999) {  // now and then the file is cut to a whole record
            const std::size_t kept = model.size() / length / 2 * length;
            file.truncate(kept);
            model.resize(kept);
            break;
          }
          write(anyRecord(random));
          break;
        case 1:
          write(static_cast<std::int64_t>(model.size() / length) + 1);
          break;  // append
        case 2:
          check(anyRecord(random));
          break;
        default:  // go on scanning in record order, as the searches do
          check(scan);
          scan = scan > c.records ? 1 : scan + 1;
      }
      if (HasFatalFailure()) return;
    }
    for (std::int64_t n = 1; n <= c.records + 2; ++n) check(n);
    for (std::int64_t n = c.records + 2; n >= 1; --n) check(n);
    EXPECT_TRUE(dir_.read(name) == model) << "the file holds what was written";
  }
}

// A file that counts what is asked of it, and fails its reads once told to.
class CountingFile : public testing::ForwardingFile {
 public:
  using ForwardingFile::ForwardingFile;
  std::size_t readAt(std::uint64_t offset, char* out, std::size_t size) override {
    ++reads;
    if (failing) throw RunTimeError(err::kDeviceIo, "reading " + name());
    const std::size_t got = real().readAt(offset, out, size);
    bytesRead += got;
    return got;
  }
  std::uint64_t length() override {
    ++lengthsAsked;
    return real().length();
  }

  int reads = 0;
  std::uint64_t bytesRead = 0;
  int lengthsAsked = 0;
  bool failing = false;
};

// A walk in record order reads a part of about a megabyte at a time, one
// read each, the file read once and its length never asked; a run reaching
// past the end holds zero bytes there, also where someone else cut the file
// short; a part that cannot be read leaves the run empty, so nothing of an
// earlier part is taken for it.
TEST_F(RecordFileTest, AWalkReadsThePartsOfTheFileOnceEach) {
  constexpr std::int64_t kRecords = 5000;
  constexpr int kLength = 468;
  std::string bytes;
  for (std::int64_t n = 1; n <= kRecords; ++n) bytes += std::string(kLength, char('a' + n % 26));
  dir_.write("DATA.FIL", bytes);
  auto counting = std::make_unique<CountingFile>(files_.openOrCreate("DATA.FIL"));
  CountingFile& counts = *counting;
  RecordFile file(std::move(counting), kLength);
  RecordRun part;
  const std::int64_t last = kRecords + 3;  // three records past the end
  for (std::int64_t n = 1; n <= last; ++n) {
    if (!part.holds(n)) part.readPart(file, n, last);
    ASSERT_TRUE(part.holds(n)) << n;
    const std::string expected(kLength, n <= kRecords ? char('a' + n % 26) : '\0');
    ASSERT_EQ(part.record(n), expected) << "record " << n;
  }
  const std::int64_t inAPart = RecordRun::kPartBytes / kLength;
  EXPECT_EQ(counts.reads, (last + inAPart - 1) / inAPart);
  EXPECT_EQ(counts.bytesRead, bytes.size());
  EXPECT_EQ(counts.lengthsAsked, 0);
  EXPECT_FALSE(part.holds(last + 1));

  // Someone else cuts the file short: what is gone reads as zero bytes.
  ASSERT_EQ(::truncate("DATA.FIL", 10 * kLength + 100), 0);
  part.read(file, 9, 4);
  EXPECT_EQ(part.record(10), std::string(kLength, char('a' + 10 % 26)));
  EXPECT_EQ(part.record(11),
            std::string(100, char('a' + 11 % 26)) + std::string(kLength - 100, '\0'));
  EXPECT_EQ(part.record(12), std::string(kLength, '\0'));

  counts.failing = true;
  EXPECT_THROW(part.read(file, 1, 10), RunTimeError);
  EXPECT_EQ(part.count(), 0);
  EXPECT_FALSE(part.holds(1));
  std::string record = "as it was";
  EXPECT_THROW(file.read(1, record), RunTimeError);
  EXPECT_EQ(record, "as it was") << "a failed read leaves what it was to read into";
}

// Whole runs of records, and room made for more: zero bytes that read as
// such, and a size limit met at once, leaving the file as it was.
TEST_F(RecordFileTest, RunsOfRecordsAndRoomForMore) {
  RecordFile file = open(4);
  file.write(1, "AAAA");
  std::string record;
  file.read(1, record);
  file.writeRecords(2, "BBBBCCCC");
  file.extendTo(5);
  EXPECT_EQ(dir_.read("DATA.FIL"), "AAAABBBBCCCC"s + std::string(8, '\0'));
  file.read(3, record);
  EXPECT_EQ(record, "CCCC");
  file.read(5, record);
  EXPECT_EQ(record, std::string(4, '\0'));
  file.extendTo(2);  // never shorter
  EXPECT_EQ(file.length(), 20u);
  EXPECT_THROW(file.writeRecords(1, "ABC"), RunTimeError);

  // As the programs run: a size limit is a full disk, not a signal.
  const auto extendPastALimit = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      file.extendTo(100000);
    } catch (const RunTimeError& error) {
      std::exit(error.code() == err::kDiskFull && file.length() == 20 ? 0 : 1);
    }
    std::exit(2);
  };
  EXPECT_EXIT(extendPastALimit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vocabolo

#include "store/record_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/run_time_error.h"
#include "tests/support/forwarding_file.h"
#include "tests/support/kernel_support.h"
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
// copy of what the file must hold, by turns as a copy and as a view; the
// files are larger than the read-ahead window can grow, so it both grows and
// starts afresh.
// Read through the window, or from the file mapped into memory once it is
// larger than the window: whatever was written, appended or cut off since.
TEST_F(RecordFileTest, ReadsAlwaysSeeWhatWasWritten) {
  struct Case {
    int recordLength;
    std::int64_t records;
    RecordFile::ReadAhead reading;
  };
  const Case kCases[] = {{25, 50000, RecordFile::ReadAhead::On},
                         {468, 3000, RecordFile::ReadAhead::On},
                         {56, 3, RecordFile::ReadAhead::On},
                         {468, 3000, RecordFile::ReadAhead::Mapped}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.recordLength);
    const bool mapped = c.reading == RecordFile::ReadAhead::Mapped;
    SCOPED_TRACE(mapped ? "mapped" : "window");
    const std::string name = "MODEL" + std::to_string(c.recordLength) + (mapped ? "M" : "");
    RecordFile file(files_.openOrCreate(name), c.recordLength, c.reading);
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
    bool asView = false;
    auto check = [&](std::int64_t n) {
      std::string record;
      if (asView) {
        record = file.readView(n);
      } else {
        file.read(n, record);
      }
      asView = !asView;
      ASSERT_EQ(record, expected(n)) << "record " << n;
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

// A file that counts what is asked of it, and maps as the real one does.
class CountingFile : public testing::ForwardingFile {
 public:
  using ForwardingFile::ForwardingFile;
  std::size_t readAt(std::uint64_t offset, char* out, std::size_t size) override {
    const std::size_t got = real().readAt(offset, out, size);
    bytesRead += got;
    return got;
  }
  std::uint64_t length() override {
    ++lengthsAsked;
    return real().length();
  }
  std::unique_ptr<FileMapping> mapForReading(std::uint64_t length) override {
    return real().mapForReading(length);
  }

  std::uint64_t bytesRead = 0;
  int lengthsAsked = 0;
};

// What each way of reading costs: a scan reads ahead, and a record wanted
// out of order is read alone; from a mapped file, neither reads. The file's
// length is asked once, not at every read. The file is larger than the
// read-ahead window.
TEST_F(RecordFileTest, ReadsAheadOnlyForScans) {
  constexpr std::int64_t kRecords = 3000;
  constexpr int kLength = 468;
  constexpr std::uint64_t kFileBytes = kRecords * kLength;  // 1.4 MB
  dir_.write("DATA.FIL", std::string(kFileBytes, 'x'));
  std::vector<std::int64_t> scan;
  for (std::int64_t n = 1; n <= kRecords; ++n) scan.push_back(n);
  std::vector<std::int64_t> shuffled = scan;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  struct Case {
    const char* name;
    const std::vector<std::int64_t>& records;
    RecordFile::ReadAhead reading;
    std::uint64_t mostReads;
    std::uint64_t mostBytes;
  };
  const Case kCases[] = {
      // The window starts afresh once, at a record that it held in part.
      {"a scan", scan, RecordFile::ReadAhead::On, kFileBytes / 65536 + 2, kFileBytes + 65536},
      {"out of order", shuffled, RecordFile::ReadAhead::On, kRecords, kFileBytes},
      {"a scan, mapped", scan, RecordFile::ReadAhead::Mapped, 0, 0},
      {"out of order, mapped", shuffled, RecordFile::ReadAhead::Mapped, 0, 0},
  };
  for (const Case& c : kCases) {
    // The mapped cases come last: the others are run whatever the kernel.
    if (c.reading == RecordFile::ReadAhead::Mapped && !testing::kernelReadsMappingsIn()) {
      GTEST_SKIP() << c.name << ": " << testing::kNoMappingReadIn;
    }
    auto counting = std::make_unique<CountingFile>(files_.openOrCreate("DATA.FIL"));
    CountingFile& counts = *counting;
    RecordFile file(std::move(counting), kLength, c.reading);
    for (std::int64_t n : c.records) {
      ASSERT_EQ(file.readView(n), std::string(kLength, 'x')) << c.name << ": record " << n;
    }
    EXPECT_LE(file.systemReads(), c.mostReads) << c.name;
    EXPECT_LE(counts.bytesRead, c.mostBytes) << c.name;
    EXPECT_EQ(counts.lengthsAsked, 1) << c.name;
  }
}

// Whole runs of records, and room made for more: zero bytes that read as
// such, and a size limit met at once, leaving the file as it was.
TEST_F(RecordFileTest, RunsOfRecordsAndRoomForMore) {
  RecordFile file = open(4);
  file.write(1, "AAAA");
  std::string record;
  file.read(1, record);  // the window holds the file now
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

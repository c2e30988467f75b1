#include "platform/file_mapping.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "tests/support/kernel_support.h"
#include "tests/support/temp_dir.h"

namespace vocabolo {
namespace {

// A mapping shows the file and what is written to it later; a file cut
// shorter by someone else while it is mapped reads as zero bytes where its
// pages were lost, with no bus error.
TEST(FileMapping, ShowsTheFileAndReadsZeroBytesWhereSomeoneElseCutItShort) {
  if (!testing::kernelReadsMappingsIn()) GTEST_SKIP() << testing::kNoMappingReadIn;
  testing::TempDir dir;
  const std::size_t length = 5 * 4096 + 100;
  dir.write("DATA.FIL", std::string(length, 'x'));
  const int fd = ::open("DATA.FIL", O_RDWR);
  ASSERT_GE(fd, 0);
  std::unique_ptr<FileMapping> mapping = FileMapping::map(fd, length);
  ASSERT_NE(mapping, nullptr);
  const std::string_view bytes = mapping->bytes();
  EXPECT_EQ(bytes, std::string(length, 'x'));

  ASSERT_EQ(::pwrite(fd, "new", 3, 4096), 3);
  EXPECT_EQ(bytes.substr(4096, 3), "new");

  const int other = ::open("DATA.FIL", O_WRONLY);
  ASSERT_EQ(::ftruncate(other, 4096), 0);
  ::close(other);
  EXPECT_EQ(bytes.substr(0, 4096), std::string(4096, 'x'));
  EXPECT_EQ(bytes.substr(4096), std::string(length - 4096, '\0'));
  mapping.reset();
  ::close(fd);
}

TEST(FileMapping, IsNotMadeForBytesTheFileDoesNotHave) {
  testing::TempDir dir;
  dir.write("DATA.FIL", std::string(100, 'x'));
  const int fd = ::open("DATA.FIL", O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(FileMapping::map(fd, 0), nullptr);
  EXPECT_EQ(FileMapping::map(fd, 3 * 4096), nullptr) << "the pages past the end cannot be read";
  ::close(fd);
}

}  // namespace
}  // namespace vocabolo

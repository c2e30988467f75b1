// A full disk, or a stop, at every change zsort makes to the files: the list
// it leaves is the old one or the new one, whole, never a part of either. A
// full disk is one line and status 1, and leaves nothing beside the list; a
// stop may leave the new list's fresh file beside it, as a kill does.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_dir.h"
#include "tests/zsort/zsort_fixture.h"

namespace vocabolo::testing {
namespace {

// Records of four bytes whose keys run backwards, enough of them that the
// list's one write crosses a page.
constexpr int kRecords = 3000;

void prepare(const TempDir& dir, bool withOldList) {
  std::string entries;
  for (int n = kRecords; n > 0; --n) entries += padded(std::to_string(n + 1000), 4);
  dir.write("VOCABOLO.DAT", entries);
  dir.write("ZSORTJOB.CMD", jobText("VOCABOLO.DAT", 4, "A", 4, 0));
  if (withOldList) dir.write("SRTDLIST.FW3", listBytes({2, 1}));
}

std::vector<int> backwards() {
  std::vector<int> positions;
  for (int p = kRecords; p > 0; --p) positions.push_back(p);
  return positions;
}

TEST(ZsortFaults, TheListIsTheOldOneOrTheNewOneWhole) {
  const std::string oldList = listBytes({2, 1});
  const std::string newList = listBytes(backwards());
  for (const bool withOldList : {true, false}) {
    std::vector<std::size_t> sizes;
    {
      TempDir dir;
      prepare(dir, withOldList);
      PosixFileSystem real;
      FaultyFileSystem layer(real);
      layer.countChanges();
      std::ostringstream errors;
      ASSERT_EQ(runZsort(layer, errors), 0) << errors.str();
      ASSERT_EQ(dir.read("SRTDLIST.FW3"), newList);
      // The new file, its write, the rename; the file forced to the disk
      // before the rename and the folder after it.
      EXPECT_EQ(layer.log().size(), 3u);
      EXPECT_EQ(layer.syncs(), 2);
      sizes = layer.sizes();
    }
    for (const ChangeFault& fault : everyFault(sizes)) {
      SCOPED_TRACE(fault.text() + (withOldList ? ", with an old list" : ""));
      TempDir dir;
      prepare(dir, withOldList);
      PosixFileSystem real;
      FaultyFileSystem layer(real);
      fault.plan(layer);
      std::ostringstream errors;
      if (fault.kind == ChangeFault::DiskFull) {
        EXPECT_EQ(runZsort(layer, errors), 1);
        EXPECT_TRUE(errors.str().starts_with("zsort: ")) << errors.str();
        EXPECT_EQ(errors.str().find('\n'), errors.str().size() - 1) << errors.str();
        EXPECT_TRUE(freshFilesHere().empty());
      } else {
        EXPECT_THROW(runZsort(layer, errors), ProgramStopped);
        EXPECT_LE(freshFilesHere().size(), 1u);
      }
      if (dir.exists("SRTDLIST.FW3")) {
        const std::string list = dir.read("SRTDLIST.FW3");
        EXPECT_TRUE(list == newList || (withOldList && list == oldList)) << list.size() << " bytes";
        if (fault.kind == ChangeFault::DiskFull) {
          EXPECT_EQ(list, oldList);
        }
      } else {
        EXPECT_FALSE(withOldList) << "the old list is gone";
      }
    }
  }
}

}  // namespace
}  // namespace vocabolo::testing

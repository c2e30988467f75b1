// A full disk, or a stop, at every change vocabolo-export makes in writing a
// list to a file that is there already: the file is the old list or the new
// one, whole, never a part of either, and the dictionary is as it was. A
// full disk says that nothing was exported and leaves nothing beside the
// file; a stop may leave the new list's fresh file beside it, as a kill does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_dir.h"
#include "tests/wordlists/word_list_fixture.h"

namespace vocabolo::testing {
namespace {

const std::string kOldList = "the old list\n";

// Enough entries that the list goes to the file in more than one write.
std::string wordList() {
  std::string list;
  for (int n = 0; n < 3000; ++n) {
    list += "word" + std::to_string(n) + "\tparola" + std::to_string(n) + "\n";
  }
  return list;
}

struct Prepared {
  ExportOptions options;
  std::string dictionary;  // its files' bytes
};

Prepared prepare(const TempDir& dir) {
  EXPECT_EQ(importList(wordList()).status, 0);
  dir.write("lists.tsv", kOldList);
  Prepared prepared;
  prepared.options.output = dir.path() / "lists.tsv";
  prepared.dictionary = dictionaryBytes();
  return prepared;
}

TEST(ExportFaults, TheFileIsTheOldListOrTheNewOneWhole) {
  std::string newList;
  std::vector<std::size_t> sizes;
  {
    TempDir dir;
    const Prepared prepared = prepare(dir);
    PosixFileSystem real;
    FaultyFileSystem layer(real);
    layer.countChanges();
    const ProgramRun run = exportList(prepared.options, &layer);
    ASSERT_EQ(run.status, 0) << run.err;
    newList = dir.read("lists.tsv");
    // The new file, its writes, the rename.
    ASSERT_GE(layer.log().size(), 4u);
    EXPECT_EQ(layer.syncs(), 2);
    sizes = layer.sizes();
  }
  for (const ChangeFault& fault : everyFault(sizes)) {
    SCOPED_TRACE(fault.text());
    TempDir dir;
    const Prepared prepared = prepare(dir);
    PosixFileSystem real;
    FaultyFileSystem layer(real);
    fault.plan(layer);
    if (fault.kind == ChangeFault::DiskFull) {
      const ProgramRun run = exportList(prepared.options, &layer);
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(run.err.ends_with("; nothing was exported.\n")) << run.err;
      EXPECT_TRUE(freshFilesHere().empty());
      EXPECT_EQ(dir.read("lists.tsv"), kOldList);
    } else {
      EXPECT_THROW(exportList(prepared.options, &layer), ProgramStopped);
      EXPECT_LE(freshFilesHere().size(), 1u);
      const std::string list = dir.read("lists.tsv");
      EXPECT_TRUE(list == kOldList || list == newList) << list.size() << " bytes";
    }
    EXPECT_EQ(dictionaryBytes(), prepared.dictionary);
  }
}

}  // namespace
}  // namespace vocabolo::testing

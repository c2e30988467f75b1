// A journaled change on its own: each record written once, with the bytes
// of its last write, in the place of its first; reads of the change see
// what it leaves, for a few writes as for the thousands of an import; and
// nothing reaches the files until it is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/file_system.h"
#include "platform/trap.h"
#include "store/data_files.h"
#include "store/index_files.h"
#include "store/journaled_change.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_dir.h"

namespace vocabolo::testing {
namespace {

std::string node(char fill) {
  return std::string(25, fill);
}

TEST(JournaledChange, ARecordWrittenAgainKeepsItsPlaceWithItsLastBytes) {
  // Below and past the number of writes from which they are found by place.
  for (const int count : {5, 16, 17, 40}) {
    SCOPED_TRACE(std::to_string(count) + " records");
    TempDir dir;
    PosixFileSystem real;
    FaultyFileSystem fileSystem(real);
    Trap trap;
    IndexFiles files(fileSystem);
    files.open(ControlFileUse::KeepOpen, 1);
    ChangeJournal journal(trap, files);
    JournaledChange change(journal);
    EXPECT_FALSE(change.find(JournalFile::Index, 1).has_value());

    for (int n = 1; n <= count; ++n) change.write(JournalFile::Index, n, node('a'), 0);
    change.write(JournalFile::Index, 3, node('b'), 0);
    change.write(JournalFile::Index, count, node('c'), 0);
    const std::string run = node('r') + node('s');
    change.writeRecords(JournalFile::Index, count + 1, run, 0);

    for (int n = 1; n <= count + 2; ++n) {
      const char expected = n == 3           ? 'b'
                            : n == count     ? 'c'
                            : n == count + 1 ? 'r'
                            : n == count + 2 ? 's'
                                             : 'a';
      ASSERT_EQ(change.find(JournalFile::Index, n).value_or(""), node(expected)) << n;
    }
    EXPECT_FALSE(change.find(JournalFile::Index, count + 3).has_value());
    EXPECT_FALSE(change.find(JournalFile::Control, 3).has_value());
    EXPECT_EQ(change.lastWritten(JournalFile::Index), count + 2);
    EXPECT_EQ(change.lastWritten(JournalFile::Entry), 0);
    EXPECT_EQ(dir.read(kIndexFileName), "") << "nothing written before the change is made";

    fileSystem.countChanges();
    ASSERT_TRUE(change.commit());
    // The run, then records 1.. in one write: none of them twice.
    const auto writes = std::count_if(
        fileSystem.log().begin(), fileSystem.log().end(),
        [](const std::string& what) { return what.rfind("write VOCABOLO.ISI", 0) == 0; });
    EXPECT_EQ(writes, 2);
    std::string expected;
    for (int n = 1; n <= count; ++n) expected += node(n == 3 ? 'b' : n == count ? 'c' : 'a');
    EXPECT_EQ(dir.read(kIndexFileName), expected + run);
    EXPECT_FALSE(dir.exists(kJournalFileName));
  }
}

}  // namespace
}  // namespace vocabolo::testing

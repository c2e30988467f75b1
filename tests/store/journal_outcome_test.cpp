// What a journal that a stop left means for the files is said once, and the
// three that go by it agree: stopped anywhere in any kind of change, even
// inside a write, the files as the readers' view shows them are byte for
// byte the files the next opening leaves, and the checker finds in the
// files with their journal what it finds in those.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "check/dictionary_check.h"
#include "platform/file_system.h"
#include "store/data_files.h"
#include "store/finished_view.h"
#include "store/journal_format.h"
#include "store/key_index.h"
#include "store/record_file.h"
#include "tests/store/index_fixture.h"
#include "tests/support/faulty_file_system.h"

namespace vocabolo::testing {
namespace {

const char* const kDictionaryFiles[] = {kEntryFileName, kIndexFileName, kControlFileName};

// The three files through `files`, a missing one as empty: to a reader a
// missing file and an empty one hold the same nothing.
std::string filesThrough(FileSystem& files) {
  std::string all;
  for (const char* name : kDictionaryFiles) {
    all += "[" + (files.exists(name) ? readWholeFile(files, name) : std::string()) + "]";
  }
  return all;
}

// The checker's report without what it says of the journal itself.
std::string checked(const TempDir& dir) {
  std::istringstream lines(describe(checkDictionary(readDictionaryFiles(dir.path()))));
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(kJournalFileName) == std::string::npos) kept += line + "\n";
  }
  return kept;
}

// A dictionary in its own directory, opened and changed through `layer`.
struct Stopped {
  explicit Stopped(FileSystem& layer)
      : entries(std::make_unique<RecordFile>(layer.openOrCreate(kEntryFileName), kRecordLength)),
        index(std::make_unique<KeyIndex>(layer, trap, state, kFilingNodeCacheSize)) {
    index->attachEntryFile(entries.get());
    index->openIndex();
  }
  Trap trap;
  IndexState state;
  std::unique_ptr<RecordFile> entries;
  std::unique_ptr<KeyIndex> index;
};

// Makes the changes of oneChangeOfEachKind before the one numbered `kind`,
// then that one with `fault` planned (counting its changes' sizes into
// `sizes` when there is none). True when the fault stopped it.
bool stopInChange(FaultyFileSystem& layer, std::size_t kind, const ChangeFault* fault,
                  std::vector<std::size_t>& sizes) {
  Stopped run(layer);
  const std::vector<NamedChange> changes = oneChangeOfEachKind(run.index, run.state);
  for (std::size_t k = 0; k < kind; ++k) changes[k].make();
  if (fault == nullptr) {
    layer.countChanges();
  } else {
    fault->plan(layer);
  }
  try {
    changes[kind].make();
  } catch (const ProgramStopped&) {
    return true;
  }
  if (fault == nullptr) sizes = layer.sizes();
  return false;
}

TEST(JournalOutcome, TheViewAndTheCheckerSeeWhatTheNextOpeningLeaves) {
  std::unique_ptr<KeyIndex> none;
  IndexState unused;
  const std::size_t kinds = oneChangeOfEachKind(none, unused).size();
  for (std::size_t kind = 0; kind < kinds; ++kind) {
    std::vector<std::size_t> sizes;
    {
      TempDir dir;
      PosixFileSystem real;
      FaultyFileSystem layer(real);
      ASSERT_FALSE(stopInChange(layer, kind, nullptr, sizes));
    }
    for (const ChangeFault& fault : everyFault(sizes)) {
      if (fault.kind == ChangeFault::DiskFull) continue;
      SCOPED_TRACE("change " + std::to_string(kind + 1) + ", " + fault.text());
      TempDir dir;
      PosixFileSystem real;
      {
        FaultyFileSystem layer(real);
        ASSERT_TRUE(stopInChange(layer, kind, &fault, sizes));
      }
      FinishedView view(real);
      const std::string viewed = filesThrough(view);
      const std::string judged = checked(dir);

      // The next opening finishes the journal.
      { Stopped next(real); }
      EXPECT_FALSE(dir.exists(kJournalFileName));
      EXPECT_TRUE(viewed == filesThrough(real)) << "the view differs from the opened files";
      EXPECT_EQ(judged, checked(dir));
    }
  }
}

}  // namespace
}  // namespace vocabolo::testing

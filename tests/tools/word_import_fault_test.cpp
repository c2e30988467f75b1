// A stop or a full disk at every point of an import. The import is run once
// to count its changes to the files; then, for every change k, again with
// the k-th failing as on a full disk, and again with the program stopping
// right after the k-th. What is left must be a whole dictionary (counting
// the journal's writes that the next opening makes), and once the files are
// opened again it must hold the old entries, or the old ones and every
// imported one, never a part of the list.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "store/key_index.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/test_dictionary.h"
#include "tests/tools/word_list_fixture.h"

namespace vocabolo::testing {
namespace {

using Rows = std::vector<std::string>;

struct Import {
  const char* name;
  Rows dictionary;    // English words, added in this order (Italian "it-" and the word)
  Rows deletedFirst;  // then deleted
  std::string list;
  Rows added;  // the rows the list adds, as exported
};

void PrintTo(const Import& c, std::ostream* out) {
  *out << c.name;
}

const Rows kTree = {"M", "F", "T", "B", "H", "P", "W", "G", "R"};

const Import kImports[] = {
    {"IntoATree",
     kTree,
     {},
     "K\tnew-K\nH\tnew-H\nA\tnew-A\nZ\tnew-Z\nN\tnew-N\n",
     {"K|new-K", "H|new-H", "A|new-A", "Z|new-Z", "N|new-N"}},
    {"IntoAnEmptiedDictionary",
     {"A", "B", "C"},
     {"A", "B", "C"},
     "C\tnew-C\nB\tnew-B\n",
     {"C|new-C", "B|new-B"}},
    {"IntoNoDictionary", {}, {}, "A\tnew-A\nB\tnew-B\n", {"A|new-A", "B|new-B"}},
};

enum class Fault { DiskFull, Stop };

class ImportFaults : public ::testing::TestWithParam<Import> {
 protected:
  void prepare(const Import& c) {
    TestDictionary dictionary;
    for (const std::string& key : c.dictionary) dictionary.add({key, "it-" + key});
    for (const std::string& key : c.deletedFirst) ASSERT_TRUE(dictionary.remove(key));
  }

  Rows oldRows(const Import& c) {
    Rows rows;
    for (const std::string& key : c.dictionary) {
      if (std::find(c.deletedFirst.begin(), c.deletedFirst.end(), key) == c.deletedFirst.end()) {
        rows.push_back(key + "|it-" + key);
      }
    }
    return rows;
  }

  // The changes an import makes when nothing goes wrong.
  int countChanges(const Import& c) {
    TempDir dir;
    prepare(c);
    PosixFileSystem real;
    FaultyFileSystem layer(real);
    layer.countChanges();
    EXPECT_EQ(importList(c.list, {}, &layer).status, 0);
    return layer.changes();
  }

  void expectOldOrAll(const Import& c, Fault fault, int change) {
    TempDir dir;
    prepare(c);
    PosixFileSystem real;
    FaultyFileSystem layer(real);
    std::string trace;
    if (fault == Fault::Stop) {
      layer.stopAfterChange(change);
      EXPECT_THROW(importList(c.list, {}, &layer), ProgramStopped);
    } else {
      layer.failChange(change);
      const ProgramRun run = importList(c.list, {}, &layer);
      EXPECT_EQ(run.status, 1);
      trace = run.err;
    }
    for (const std::string& step : layer.log()) trace += "\n  " + step;
    SCOPED_TRACE(std::string(fault == Fault::Stop ? "stopped after" : "disk full at") + " change " +
                 std::to_string(change) + " of:" + trace);
    expectWhole();

    // The next opening makes what a journal holds, as vocabolo's does.
    {
      Trap trap;
      IndexState state;
      KeyIndex index(real, trap, state, kFilingNodeCacheSize);
      index.openIndex();
    }
    expectWhole();
    const Rows rows = exportedRows(exportAs(ExportFormat::Tsv, ExportOrder::File));
    Rows all = oldRows(c);
    all.insert(all.end(), c.added.begin(), c.added.end());
    EXPECT_TRUE(rows == oldRows(c) || rows == all) << ::testing::PrintToString(rows);
  }
};

TEST_P(ImportFaults, AStopAfterAnyChangeLeavesTheOldEntriesOrAll) {
  const Import& c = GetParam();
  const int changes = countChanges(c);
  ASSERT_GT(changes, 3);
  for (int change = 1; change <= changes; ++change) expectOldOrAll(c, Fault::Stop, change);
}

TEST_P(ImportFaults, AFullDiskAtAnyChangeLeavesTheOldEntriesOrAll) {
  const Import& c = GetParam();
  const int changes = countChanges(c);
  for (int change = 1; change <= changes; ++change) expectOldOrAll(c, Fault::DiskFull, change);
}

INSTANTIATE_TEST_SUITE_P(WordLists, ImportFaults, ::testing::ValuesIn(kImports),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vocabolo::testing

// A stop or a full disk at every point of an import. The import is run once
// to count its changes to the files; then, for every change k, again with
// the k-th failing as on a full disk, again with the program stopping right
// after the k-th, and, for a write, with the program stopping inside it at
// each byte of a table (page by page, as a kill cuts a write). What is left
// must be a whole dictionary to the checker (counting the journal that the
// next opening finishes), an export must show it as the next opening leaves
// it and write nothing, and once the files are opened again, by vocabolo's
// opening or by the next import's, it must hold the old entries, or the old
// ones and every imported one, never a part of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "store/key_index.h"
#include "store/record_file.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/test_dictionary.h"
#include "tests/wordlists/word_list_fixture.h"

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

// Twenty rows "K00" to "K19", their cells apart by `between`: the list, or
// (split in rows) the rows as exported.
std::string twentyRows(const std::string& between) {
  std::string list;
  for (int n = 0; n < 20; ++n) {
    const std::string key = "K" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    list += key + between + "new-" + key + "\n";
  }
  return list;
}

// The rows of a list, one a line.
Rows linesOf(const std::string& list) {
  Rows rows;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = list.find('\n', at);
    rows.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

const std::vector<Import>& imports() {
  static const std::vector<Import> kImports = {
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
      // Twenty records: the entries' write runs over two page boundaries.
      {"ManyIntoATree", kTree, {}, twentyRows("\t"), linesOf(twentyRows("|"))},
  };
  return kImports;
}

enum class Fault { DiskFull, Stop, Cut };

// The dictionary's files in the current directory, to keep and put back.
struct Files {
  std::map<std::string, std::string> bytes;
  static Files here() {
    Files files;
    for (const char* name : {kEntryFileName, kIndexFileName, kControlFileName, kJournalFileName}) {
      if (std::filesystem::exists(name)) files.bytes[name] = readWholeFile(*posix(), name);
    }
    return files;
  }
  void putHere() const {
    for (const char* name : {kEntryFileName, kIndexFileName, kControlFileName, kJournalFileName}) {
      std::filesystem::remove(name);
    }
    for (const auto& [name, data] : bytes) writeWholeFile(*posix(), name, data);
  }
  bool operator==(const Files&) const = default;
  static FileSystem* posix() {
    static PosixFileSystem files;
    return &files;
  }
};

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

  // The bytes of each change an import makes when nothing goes wrong (0 for
  // a change that is not a write).
  std::vector<std::size_t> countChanges(const Import& c) {
    TempDir dir;
    prepare(c);
    PosixFileSystem real;
    FaultyFileSystem layer(real);
    layer.countChanges();
    EXPECT_EQ(importList(c.list, {}, &layer).status, 0);
    return layer.sizes();
  }

  void expectOldOrAll(const Import& c, Fault fault, int change, std::size_t cut = 0) {
    TempDir dir;
    prepare(c);
    PosixFileSystem real;
    FaultyFileSystem layer(real);
    std::string trace;
    if (fault == Fault::DiskFull) {
      layer.failChange(change);
      const ProgramRun run = importList(c.list, {}, &layer);
      EXPECT_EQ(run.status, 1);
      trace = run.err;
    } else {
      if (fault == Fault::Stop) {
        layer.stopAfterChange(change);
      } else {
        layer.stopInsideChange(change, cut);
      }
      EXPECT_THROW(importList(c.list, {}, &layer), ProgramStopped);
    }
    for (const std::string& step : layer.log()) trace += "\n  " + step;
    SCOPED_TRACE(std::string(fault == Fault::Stop ? "stopped after"
                             : fault == Fault::DiskFull
                                 ? "disk full at"
                                 : "stopped after " + std::to_string(cut) + " bytes of") +
                 " change " + std::to_string(change) + " of:" + trace);
    expectWhole();
    Rows all = oldRows(c);
    all.insert(all.end(), c.added.begin(), c.added.end());

    // A reader sees the dictionary as the next opening leaves it, and
    // writes nothing.
    const Files stopped = Files::here();
    const Rows viewed = exportedRows(exportAs(ExportFormat::Tsv, ExportOrder::File));
    EXPECT_TRUE(viewed == oldRows(c) || viewed == all) << ::testing::PrintToString(viewed);
    EXPECT_TRUE(Files::here() == stopped);

    // The next opening, vocabolo's or the next import's, finishes it so.
    for (const bool byImport : {false, true}) {
      stopped.putHere();
      if (byImport) {
        const ProgramRun empty = importList("");
        EXPECT_EQ(empty.out, "Added 0 entries.\n");
        EXPECT_EQ(empty.status, 1) << "nothing added";
      } else {
        Trap trap;
        IndexState state;
        RecordFile entries(real.openOrCreate(kEntryFileName), 468);
        KeyIndex index(real, trap, state, kFilingNodeCacheSize);
        index.attachEntryFile(&entries);
        index.openIndex();
      }
      EXPECT_FALSE(std::filesystem::exists(kJournalFileName));
      expectWhole();
      EXPECT_EQ(exportedRows(exportAs(ExportFormat::Tsv, ExportOrder::File)), viewed)
          << (byImport ? "after the import's opening" : "after vocabolo's opening");
    }
  }
};

TEST_P(ImportFaults, AStopAfterAnyChangeLeavesTheOldEntriesOrAll) {
  const Import& c = GetParam();
  const std::size_t changes = countChanges(c).size();
  ASSERT_GT(changes, 3u);
  for (int change = 1; change <= int(changes); ++change) expectOldOrAll(c, Fault::Stop, change);
}

TEST_P(ImportFaults, AStopInsideAnyWriteLeavesTheOldEntriesOrAll) {
  const Import& c = GetParam();
  const std::vector<std::size_t> changes = countChanges(c);
  for (int change = 1; change <= int(changes.size()); ++change) {
    for (const std::size_t cut : cutsInside(changes[std::size_t(change - 1)])) {
      expectOldOrAll(c, Fault::Cut, change, cut);
    }
  }
}

TEST_P(ImportFaults, AFullDiskAtAnyChangeLeavesTheOldEntriesOrAll) {
  const Import& c = GetParam();
  const std::size_t changes = countChanges(c).size();
  for (int change = 1; change <= int(changes); ++change) {
    expectOldOrAll(c, Fault::DiskFull, change);
  }
}

INSTANTIATE_TEST_SUITE_P(WordLists, ImportFaults, ::testing::ValuesIn(imports()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vocabolo::testing

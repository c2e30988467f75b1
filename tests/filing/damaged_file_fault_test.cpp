// Damaged files met by the whole program: a link spoiled by a flipped byte, a
// circle of links, a short control record. Each ends in the internal-error
// message on the red prompt line, with last words that name the damage and
// point to vocabolo-check; nothing hangs and not a byte of the files changes.
// An entry file whose last record is cut short is no such damage: it opens.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "check/dictionary_check.h"
#include "platform/coding.h"
#include "platform/exit_status.h"
#include "store/data_files.h"
#include "tests/filing/filing_test_keys.h"

namespace vocabolo::testing {
namespace {

const std::string kInternalError =
    "BASIC Interpreter Error. No recovery possible. Program aborting.";

// Node n's left (offset 0) or right (offset 2) link set to `link`.
void setLink(TempDir& dir, int n, std::size_t offset, int link) {
  std::string index = dir.read(kIndexFileName);
  const std::size_t at = static_cast<std::size_t>(n - 1) * 25 + offset;
  encodeInt16(index.data() + at, static_cast<std::int16_t>(link));
  dir.write(kIndexFileName, index);
}

struct Case {
  const char* name;
  std::function<void(TempDir&)> damage;
  std::string keys;
  const char* detail;  // in the last words
};

const Case kCases[] = {
    {"FlippedByteInALink",
     [](TempDir& dir) {
       std::string index = dir.read(kIndexFileName);
       index[2 + 1] ^= 0x40;  // the high byte of node 1's right link
       dir.write(kIndexFileName, index);
     },
     getKeys("T"), "index link 16387 outside 0..9"},
    {"CircleMetByGet", [](TempDir& dir) { setLink(dir, 3, 2, 1); }, getKeys("Z"),
     "index links run in a circle"},
    {"CircleMetByAdd", [](TempDir& dir) { setLink(dir, 7, 0, 3); }, addKeys({"V"}),
     "index links run in a circle"},
    {"CircleBelowTheEntryDeleted", [](TempDir& dir) { setLink(dir, 9, 2, 6); },
     getKeys("R") + "d\ry\r", "index links run in a circle"},
    {"CircleBelowTheLeftmostNode", [](TempDir& dir) { setLink(dir, 7, 0, 1); },
     getKeys("T") + "d\ry\r", "index links run in a circle"},
    {"ShortControlRecord", [](TempDir& dir) { dir.write(kControlFileName, std::string(30, '\0')); },
     "", "the control record is missing or short"},
};

// Tests are named after their case; so are their parameters in messages.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class DamagedFiles : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedFiles, EndInAMessageAndChangeNothing) {
  const Case& c = GetParam();
  Scenario s;
  // M at the root; F, T below; B, H, P, W; G under H, R under P.
  std::vector<EntryTexts> entries;
  for (const char* key : {"M", "F", "T", "B", "H", "P", "W", "G", "R"}) entries.push_back({key});
  addEntries(entries);
  c.damage(s.dir());
  const std::string before[] = {s.dir().read(kEntryFileName), s.dir().read(kIndexFileName),
                                s.dir().read(kControlFileName)};

  s.type(c.keys);
  const RunEnd end = s.run();
  EXPECT_FALSE(end.scriptEnded) << "the program went on";
  EXPECT_EQ(end.end.status, exit_status::kDamaged);
  EXPECT_EQ(s.text(23, 1, static_cast<int>(kInternalError.size())), kInternalError);
  EXPECT_NE(end.end.farewell.find(c.detail), std::string::npos) << end.end.farewell;
  EXPECT_NE(end.end.farewell.find("run vocabolo-check"), std::string::npos);

  EXPECT_TRUE(s.dir().read(kEntryFileName) == before[0]);
  EXPECT_TRUE(s.dir().read(kIndexFileName) == before[1]);
  EXPECT_TRUE(s.dir().read(kControlFileName) == before[2]);
  EXPECT_FALSE(s.dir().exists("VOCABOLO.JNL"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFiles, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A stray byte after the last record (an editor's end-of-file mark) keeps
// nobody out of the dictionary: its entries are found, the next Add takes the
// record after the last whole one, and the files are whole again.
TEST(PartialLastRecord, TheDictionaryOpensAndTheNextAddMakesItWhole) {
  Scenario s;
  addEntries({{"cat", "gatto"}, {"dog", "cane"}});
  s.dir().write(kEntryFileName, s.dir().read(kEntryFileName) + "\x1a");
  EXPECT_FALSE(checkDictionary(readDictionaryFiles(s.dir().path())).whole())
      << "vocabolo-check names the odd length";

  s.type(getKeys("dog") + "s\r" + addKeys({"owl", "gufo"}));
  s.keys().wait(0);
  ASSERT_TRUE(s.run().scriptEnded) << "the program waits at the main menu";
  EXPECT_EQ(s.text(1, 62, 12), "     3 WORDS");
  EXPECT_EQ(s.dir().read(kEntryFileName).size(), 3u * 468);
  EXPECT_EQ(recordOf(s.dir(), 3).substr(0, 20), pad("owl", 20));
  EXPECT_TRUE(checkDictionary(readDictionaryFiles(s.dir().path())).whole());
}

}  // namespace
}  // namespace vocabolo::testing

// zsort's order: every record position once, in text order (by the key's
// bytes, accented letters with their base letters) or by its number, equal keys in record order,
// deleted and part records included; the list's bytes checked exactly, and the list replaced in one
// step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/text_order.h"
#include "store/control_record.h"
#include "tests/support/scenario.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_order_pairs.h"
#include "tests/zsort/zsort_fixture.h"
#include "zsort/sort_job.h"
#include "zsort/sorted_list.h"

namespace vocabolo::testing {
namespace {

using namespace std::string_literals;

// Runs zsort on `job` in the current directory; returns the list it wrote.
std::string sortedList(const TempDir& dir, const std::string& job) {
  dir.write("ZSORTJOB.CMD", job);
  std::ostringstream errors;
  EXPECT_EQ(runZsortHere(errors), 0);
  EXPECT_EQ(errors.str(), "");
  EXPECT_TRUE(dir.exists("SRTDLIST.FW3"));
  return dir.read("SRTDLIST.FW3");
}

// 2, 4, ... n, then 1, 3, ... n - 1: the order of n records alternating
// between a larger and a smaller key.
std::vector<int> evensThenOdds(int n) {
  std::vector<int> order;
  for (int first : {2, 1}) {
    for (int p = first; p <= n; p += 2) order.push_back(p);
  }
  return order;
}

struct SortCase {
  const char* label;
  std::string entries;  // the entry file's bytes
  int recordLength;
  const char* type;
  int width;
  int offset;
  std::vector<int> expected;
};

const SortCase kSortCases[] = {
    {"equal keys keep record order", "xbbxxaaxxbbxxaaxxbb!", 4, "A", 2, 1, {2, 4, 1, 3, 5}},
    {"deleted records come first, in record order",
     "ab  \0\0\0\0aa  \0\0\0\0"s,
     4,
     "A",
     4,
     0,
     {2, 4, 3, 1}},
    {"bytes are unsigned codes", "z\x9CZa", 1, "A", 1, 0, {3, 4, 1, 2}},
    {"trailing blanks are part of the key", "apple apple\tapple!", 6, "A", 6, 0, {2, 1, 3}},
    {"a part record at the end reads as zero-padded", "abc ab  ab", 4, "A", 4, 0, {3, 2, 1}},
    {"a part record that ends before its key", "xxbbxxaax", 4, "A", 2, 2, {3, 2, 1}},
    {"the last record sorting first", "bbccaa", 2, "A", 2, 0, {3, 1, 2}},
    {"an empty entry file gives an empty list", "", 468, "A", 20, 0, {}},
    {"numbers by value: signs, points, exponents; no number is 0",
     "    10"
     "9     "
     "-3    "
     "  2.5 "
     "abc   "
     "\0\0\0\0\0\0"
     "1e2   "
     "+7    "
     "0E399 "
     "1E399 "
     "1 0   "
     "-1E399"
     " .5x  "
     "-0    "s,
     6,
     "N",
     6,
     0,
     {12, 3, 5, 6, 9, 14, 13, 4, 8, 2, 1, 11, 7, 10}},
    {"many equal keys keep record order", "babababababababababababababababababababa", 1, "A", 1, 0,
     evensThenOdds(40)},
    {"many equal numbers keep record order", "2121212121212121212121212121212121212121", 1, "N", 1,
     0, evensThenOdds(40)},
    {"the same keys as text",
     "    10"
     "9     "
     "-3    "
     "  2.5 ",
     6,
     "A",
     6,
     0,
     {1, 4, 3, 2}},
};

TEST(ZsortTest, OrdersEveryRecordByItsKey) {
  for (const SortCase& c : kSortCases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    dir.write("VOCABOLO.DAT", c.entries);
    EXPECT_EQ(sortedList(dir, jobText("VOCABOLO.DAT", c.recordLength, c.type, c.width, c.offset)),
              listBytes(c.expected));
  }
}

// A dictionary made by the store, one entry deleted as Delete leaves it, and
// two records written beyond the count the control file holds.
TEST(ZsortTest, SortsADictionaryOnEachOfTheFirstThreeFields) {
  TempDir dir;
  addEntries({{"house", "casa", "ca-za"},
              {"apple", "mela", "me-la"},
              {"gone", "andato", "an-da-to"},
              {"house", "dimora", "di-mo-ra"},
              {"Zebra", "zebra", "dze-bra"}});
  const std::string control = dir.read("VOCABOLO.MAP");
  ASSERT_EQ(decodeControlRecord(control).nodesUsed, 5);

  std::string entries = dir.read("VOCABOLO.DAT");
  ASSERT_EQ(entries.size(), 5u * kEntryRecordLength);
  entries.replace(2 * kEntryRecordLength, kEntryRecordLength, deletedRecord());
  entries += entryRecord("cat", "gatto", "ga-tto") + entryRecord("aardvark", "oritteropo", "o-rit");
  dir.write("VOCABOLO.DAT", entries);

  struct FieldCase {
    int field;
    std::string job;
    std::vector<int> expected;
  };
  const FieldCase kFields[] = {
      {1, "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 0 \r\n", {3, 5, 7, 2, 6, 1, 4}},
      {2, "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 20 \r\n", {3, 1, 4, 6, 2, 7, 5}},
      {3, "VOCABOLO.DAT\r\n 468 \r\nA\r\n 20 \r\n 40 \r\n", {3, 1, 4, 5, 6, 2, 7}},
  };
  for (const FieldCase& c : kFields) {
    SCOPED_TRACE("field " + std::to_string(c.field));
    EXPECT_EQ(sortedList(dir, c.job), listBytes(c.expected));
  }
  EXPECT_EQ(dir.read("VOCABOLO.DAT"), entries);
  EXPECT_EQ(dir.read("VOCABOLO.MAP"), control);
}

// The most records a list can name, in reverse order of their keys (five
// digits, 32767 down to 00001): the last position, 32767, is first and is
// written as FF 7F.
TEST(ZsortTest, ListsTheMostRecordsInReverse) {
  TempDir dir;
  std::string entries;
  std::vector<int> expected;
  for (int position = 1; position <= kMaxEntries; ++position) {
    const std::string key = std::to_string(kMaxEntries + 1 - position);
    entries += std::string(5 - key.size(), '0') + key;
    expected.insert(expected.begin(), position);
  }
  dir.write("VOCABOLO.DAT", entries);
  const std::string list = sortedList(dir, jobText("VOCABOLO.DAT", 5, "A", 5, 0));
  ASSERT_EQ(list.size(), 2u * kMaxEntries);
  EXPECT_EQ(list.substr(0, 4), "\xFF\x7F\xFE\x7F"s);
  EXPECT_EQ(list.substr(list.size() - 2), "\x01\x00"s);
  EXPECT_TRUE(list == listBytes(expected));  // not EXPECT_EQ: 64 KiB would flood the log
}

// A file of several read blocks whose keys are the whole record, 37 bytes:
// block edges fall inside keys, and keys of only four codes share long
// beginnings, so many are told apart only past their first eight bytes. The
// order is checked against a plain stable sort of the keys cut from the file.
TEST(ZsortTest, LongKeysWithCommonBeginningsAcrossReadBlocks) {
  TempDir dir;
  constexpr int kLength = 37;
  constexpr int kRecords = 32000;
  std::mt19937 random(8);
  std::string entries(std::size_t(kLength) * kRecords, '\0');
  for (char& c : entries) c = static_cast<char>(random() % 4);  // few codes: long equal prefixes
  dir.write("VOCABOLO.DAT", entries);

  std::vector<int> expected(kRecords);
  std::iota(expected.begin(), expected.end(), 1);
  const auto key = [&entries](int p) {
    return std::string_view(entries).substr(std::size_t(p - 1) * kLength, kLength);
  };
  std::stable_sort(expected.begin(), expected.end(), [&key](int a, int b) {
    const std::string_view x = key(a), y = key(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char l, char r) {
      return static_cast<unsigned char>(l) < static_cast<unsigned char>(r);
    });
  });
  const std::string list = sortedList(dir, jobText("VOCABOLO.DAT", kLength, "A", kLength, 0));
  ASSERT_EQ(list.size(), 2u * kRecords);
  EXPECT_TRUE(list == listBytes(expected));
}

// Text keys in text order: each pair of the table as two records, in both
// record orders, blank-padded to the key's width.
TEST(ZsortTest, OrdersEachPairOfTextsInTextOrder) {
  for (const TextOrderPair& p : kTextOrderPairs) {
    SCOPED_TRACE(p.name);
    TempDir dir;
    const std::string first = padded(p.first, 20);
    const std::string second = padded(p.second, 20);
    dir.write("VOCABOLO.DAT", second + first);
    EXPECT_EQ(sortedList(dir, jobText("VOCABOLO.DAT", 20, "A", 20, 0)), listBytes({2, 1}));
    dir.write("VOCABOLO.DAT", first + second);
    EXPECT_EQ(sortedList(dir, jobText("VOCABOLO.DAT", 20, "A", 20, 0)), listBytes({1, 2}));
  }
}

// Many keys of a few letters, accented ones and the two that sort as two
// letters among them: long equal beginnings of the bases, and equal bases
// told apart by their bytes. Checked against a plain stable sort in text order.
TEST(ZsortTest, KeysWithAccentedLettersAgainstAStableSortInTextOrder) {
  TempDir dir;
  constexpr int kLength = 10;
  constexpr int kRecords = 20000;
  const std::string letters = "aAe E\x85\x82\x8A\x90s\xE1\x91";  // a A e E à é è É s ß æ
  std::mt19937 random(11);
  std::string entries(std::size_t(kLength) * kRecords, ' ');
  for (char& c : entries) c = letters[random() % letters.size()];
  dir.write("VOCABOLO.DAT", entries);

  std::vector<int> expected(kRecords);
  std::iota(expected.begin(), expected.end(), 1);
  const auto key = [&entries](int p) {
    return std::string_view(entries).substr(std::size_t(p - 1) * kLength, kLength);
  };
  std::stable_sort(expected.begin(), expected.end(),
                   [&key](int a, int b) { return compareTextOrder(key(a), key(b)) < 0; });
  const std::string list = sortedList(dir, jobText("VOCABOLO.DAT", kLength, "A", kLength, 0));
  ASSERT_EQ(list.size(), 2u * kRecords);
  EXPECT_TRUE(list == listBytes(expected));
}

TEST(ZsortTest, ReplacesAnOldListWhole) {
  TempDir dir;
  const mode_t previousMask = ::umask(022);
  dir.write("VOCABOLO.DAT", "bbaa");
  dir.write("SRTDLIST.FW3", listBytes({9, 8, 7, 6, 5}));
  EXPECT_EQ(sortedList(dir, jobText("VOCABOLO.DAT", 2, "A", 2, 0)), listBytes({2, 1}));
  // The list in its place, and no other file beside it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find("SRTDLIST.FW3") != std::string::npos) ++files;
  }
  EXPECT_EQ(files, 1);
  // Readable like any file the user makes, not private as a temporary file.
  EXPECT_EQ(std::filesystem::status(dir.path() / "SRTDLIST.FW3").permissions(),
            std::filesystem::perms(0644));
  ::umask(previousMask);
}

TEST(ZsortTest, AListThatCannotBePutInPlaceLeavesNoFileBehind) {
  TempDir dir;
  dir.write("VOCABOLO.DAT", "bbaa");
  dir.write("ZSORTJOB.CMD", jobText("VOCABOLO.DAT", 2, "A", 2, 0));
  std::filesystem::create_directory(dir.path() / "SRTDLIST.FW3");
  std::ostringstream errors;
  EXPECT_EQ(runZsortHere(errors), 1);
  EXPECT_TRUE(errors.str().starts_with("zsort: renaming .SRTDLIST.FW3.")) << errors.str();
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
  }
}

}  // namespace
}  // namespace vocabolo::testing

// A long list read as it comes, in pieces of any size, gives what one
// reading in one piece gives: the same records, the same faults on the same
// lines, and a fault of the file's shape ending the reading at the same
// place. The records stand back to back, and no more are kept than a
// dictionary can take, however long the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "store/field_table.h"
#include "store/record_buffer.h"
#include "wordlists/list_reading.h"

namespace vocabolo {
namespace {

struct LongList {
  const char* name;
  ListFormat format;
  std::string (*row)(int n);  // row n, with its line end
};

void PrintTo(const LongList& c, std::ostream* out) {
  *out << c.name;
}

constexpr int kRows = 30000;  // some 3 MB: several pieces of the reading's own

std::string csvRow(int n) {
  std::string row = "word" + std::to_string(n) + ",\"il \"\"gatto\"\", " + std::to_string(n) +
                    "\",,\"a phrase, with commas, and more text to make the row long enough\"";
  // Every 997th row has a line end inside a quoted cell: a fault on two
  // lines, which a piece may end inside.
  if (n % 997 == 0) row += ",\"first line\nsecond line\"";
  return row + "\r\n";
}

// Rows of many lines, nearly all of them inside a quoted cell, which pieces
// end inside.
std::string csvRowsOfManyLines(int n) {
  std::string lines;
  for (int k = 0; k < 12; ++k) lines += "line " + std::to_string(k) + "\n";
  return "word" + std::to_string(n) + ",\"" + lines + "\",\"and \"\"quotes\"\"\"\r\n";
}

std::string csvRowWithAStrayQuote(int n) {
  return n == 20000 ? "stray,a \"quote\"\r\n" : csvRow(n);
}

std::string tsvRow(int n) {
  std::string row = "word" + std::to_string(n) + "\t\"quoted\" più\t\tphrase number " +
                    std::to_string(n) + " with some more text in it, enough for a long row";
  if (n % 1511 == 0) row += "\tx\tx\tx\tx\tx\tx\tx";  // too many cells
  return row + "\n";
}

const LongList kLists[] = {
    {"CsvWithLineEndsInQuotedCells", ListFormat::Csv, csvRow},
    {"CsvWithAStrayQuote", ListFormat::Csv, csvRowWithAStrayQuote},
    {"CsvRowsOfManyLines", ListFormat::Csv, csvRowsOfManyLines},
    {"TsvWithTooManyCells", ListFormat::Tsv, tsvRow},
};

// The list `text` as a source, in pieces of `piece` bytes.
ListSource sourceOf(const std::string& text, std::optional<ListFormat> format,
                    std::size_t piece = std::size_t(1) << 30) {
  auto at = std::make_shared<std::size_t>(0);
  return {[&text, at, piece](char* out, std::size_t size) {
            const std::size_t count = std::min({size, piece, text.size() - *at});
            text.copy(out, count, *at);
            *at += count;
            return count;
          },
          "w", format};
}

class LongListReading : public ::testing::TestWithParam<LongList> {};

TEST_P(LongListReading, InPiecesOfAnySizeAsInOne) {
  const LongList& c = GetParam();
  std::string text =
      c.format == ListFormat::Csv ? "English,Italian,Sounds like,English phrase 1\r\n" : "";
  for (int n = 1; n <= kRows; ++n) text += c.row(n);
  const FieldTable table;
  EntryRows inOne(table, "w");
  readWordList(sourceOf(text, c.format), inOne);
  EXPECT_GT(inOne.faultCount(), 1u);
  for (const std::size_t piece : {std::size_t(4093), std::size_t(61)}) {
    EntryRows inPieces(table, "w");
    readWordList(sourceOf(text, c.format, piece), inPieces);
    EXPECT_EQ(inPieces.faultCount(), inOne.faultCount()) << "pieces of " << piece;
    EXPECT_EQ(inPieces.faults(), inOne.faults()) << "pieces of " << piece;
    EXPECT_EQ(inPieces.rowCount(), inOne.rowCount()) << "pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(WordLists, LongListReading, ::testing::ValuesIn(kLists),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LongListReading, RecordsComeInTheListsOrderBackToBack) {
  std::string text;
  for (int n = 1; n <= kRows; ++n) text += csvRow(n * 997 + 1);  // no faults
  const FieldTable table;
  EntryRows rows(table, "w");
  readWordList(sourceOf(text, ListFormat::Csv, 4093), rows);
  ASSERT_EQ(rows.faultCount(), 0u) << rows.faults().front();
  ASSERT_EQ(rows.recordCount(), std::size_t(kRows));
  ASSERT_EQ(rows.records().size(), std::size_t(kRows) * 468);
  const auto record = [&](int n) { return rows.records().substr(std::size_t(n - 1) * 468, 468); };
  for (int n = 1; n <= kRows; n += 4999) {
    EXPECT_EQ(record(n).substr(0, 20), padded("word" + std::to_string(n * 997 + 1), 20));
  }
  EXPECT_EQ(record(kRows).substr(20, 20),
            padded("il \"gatto\", " + std::to_string(kRows * 997 + 1), 20));
}

// Past the most records a dictionary takes, rows are checked and counted,
// not kept; rows that repeat a kept one (when they are to be left out) do
// not count against the most.
TEST(LongListReading, NoMoreRecordsAreKeptThanADictionaryTakes) {
  std::string text;
  for (int n = 0; n < 40000; ++n) text += "w" + std::to_string(n % 35000) + "\tx\n";
  text += "\tblank\n";  // and a fault on the last line is still found
  const FieldTable table;
  EntryRows all(table, "w");
  readWordList(sourceOf(text, std::nullopt), all);
  EXPECT_EQ(all.rowCount(), 40001u);
  EXPECT_EQ(all.faults(),
            std::vector<std::string>{"w:40001: column English: the English word is blank"});

  text.resize(text.size() - 8);
  EntryRows kept(table, "w");
  readWordList(sourceOf(text, std::nullopt), kept);
  EXPECT_EQ(kept.faultCount(), 0u);
  EXPECT_EQ(kept.recordCount(), 32767u);
  EXPECT_EQ(kept.overflowCount(), 40000u - 32767u);
  EXPECT_LT(kept.records().capacity(), 32767u * 468u + 4096u);

  EntryRows once(table, "w", {32767, true});
  readWordList(sourceOf(text, std::nullopt), once);
  EXPECT_EQ(once.recordCount(), 32767u);
  EXPECT_EQ(once.repeatedCount(), 5000u);
  EXPECT_EQ(once.overflowCount(), 35000u - 32767u);
}

}  // namespace
}  // namespace vocabolo

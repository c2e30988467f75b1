// A long list read in pieces side by side gives what one reading from the
// top gives: the same records, the same faults on the same lines, and a
// fault of the file's shape ending the reading at the same place.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "store/field_table.h"
#include "store/record_buffer.h"
#include "tools/list_reading.h"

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

constexpr int kRows = 30000;  // some 3 MB: several pieces

std::string csvRow(int n) {
  std::string row = "word" + std::to_string(n) + ",\"il \"\"gatto\"\", " + std::to_string(n) +
                    "\",,\"a phrase, with commas, and more text to make the row long enough\"";
  // Every 997th row has a line end inside a quoted cell: a fault on two
  // lines, which a cut must not fall into.
  if (n % 997 == 0) row += ",\"first line\nsecond line\"";
  return row + "\r\n";
}

// Rows of many lines, nearly all of them inside a quoted cell: a cut at any
// line end but a row's last would fall into one.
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

class LongListReading : public ::testing::TestWithParam<LongList> {};

TEST_P(LongListReading, InPiecesAsFromTheTop) {
  const LongList& c = GetParam();
  std::string text =
      c.format == ListFormat::Csv ? "English,Italian,Sounds like,English phrase 1\r\n" : "";
  for (int n = 1; n <= kRows; ++n) text += c.row(n);
  const FieldTable table;

  EntryRows inPieces(table, "w");
  readWordList(text, c.format, inPieces);

  EntryRows fromTheTop(table, "w");
  std::optional<ListFault> fault;
  const ListLayout layout = readListLayout(text, c.format, fault);
  WordListParser parser(layout, layout.firstLine,
                        [&](const ListRow& row) { fromTheTop.take(row); });
  parser.feed(std::string_view(text).substr(layout.rowsStart));
  parser.finish();
  if (parser.fault()) fromTheTop.addFault(*parser.fault());

  EXPECT_GT(fromTheTop.faultCount(), 1u);
  EXPECT_EQ(inPieces.faultCount(), fromTheTop.faultCount());
  EXPECT_EQ(inPieces.faults(), fromTheTop.faults());
  EXPECT_EQ(inPieces.rowCount(), fromTheTop.rowCount());
}

INSTANTIATE_TEST_SUITE_P(WordLists, LongListReading, ::testing::ValuesIn(kLists),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LongListReading, RecordsComeInTheListsOrder) {
  std::string text;
  for (int n = 1; n <= kRows; ++n) text += csvRow(n * 997 + 1);  // no faults
  const FieldTable table;
  EntryRows rows(table, "w");
  readWordList(text, ListFormat::Csv, rows);
  ASSERT_EQ(rows.faultCount(), 0u) << rows.faults().front();
  ASSERT_EQ(rows.records().size(), std::size_t(kRows));
  for (int n = 1; n <= kRows; n += 4999) {
    EXPECT_EQ(rows.records()[std::size_t(n - 1)].substr(0, 20),
              padded("word" + std::to_string(n * 997 + 1), 20));
  }
  EXPECT_EQ(rows.records().back().substr(20, 20),
            padded("il \"gatto\", " + std::to_string(kRows * 997 + 1), 20));
}

}  // namespace
}  // namespace vocabolo

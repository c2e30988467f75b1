// The cells of quoted lists against libcsv, as a reference of RFC 4180. The
// reader against libcsv's strict mode: on short random lists made of
// letters, commas, quotes, blanks and line ends (LF or CR LF), read in
// pieces of random sizes, both give the same rows or both find a fault. A
// carriage return alone is left out: to libcsv it ends a row, to a word
// list it is a character of its cell. The writer against libcsv's csv_write:
// a cell it quotes is quoted alike, and every cell it writes reads back.
#include <gtest/gtest.h>

#include <csv.h>

#include <random>
#include <string>
#include <vector>

#include "wordlists/list_cells.h"

namespace vocabolo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Collected {
  Rows rows;
  std::vector<std::string> row;
};

int noBlanks(unsigned char) {
  return 0;
}

bool readByLibcsv(const std::string& text, Rows& rows) {
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_space_func(&parser, noBlanks);
  Collected got;
  const auto cell = [](void* bytes, std::size_t size, void* into) {
    static_cast<Collected*>(into)->row.emplace_back(static_cast<char*>(bytes), size);
  };
  const auto rowEnd = [](int, void* into) {
    auto& collected = *static_cast<Collected*>(into);
    collected.rows.push_back(std::move(collected.row));
    collected.row.clear();
  };
  bool whole = csv_parse(&parser, text.data(), text.size(), cell, rowEnd, &got) == text.size();
  whole = whole && csv_fini(&parser, cell, rowEnd, &got) == 0 && csv_error(&parser) == CSV_SUCCESS;
  csv_free(&parser);
  rows = std::move(got.rows);
  return whole;
}

bool readByParser(const std::string& text, std::size_t piece, Rows& rows) {
  ListCellReader parser({true, ','}, 1, [&](const ListRow& row) {
    rows.emplace_back(row.cells.begin(), row.cells.end());
  });
  for (std::size_t at = 0; at < text.size(); at += piece) {
    parser.feed(std::string_view(text).substr(at, piece));
  }
  parser.finish();
  return !parser.fault().has_value();
}

TEST(QuotedListReader, ReadsAsLibcsvsStrictMode) {
  const char* const kPieces[] = {"a", "b", ",", "\"", "\n", "\r\n", " "};
  std::mt19937 random(7);
  int bothRead = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    for (int length = static_cast<int>(random() % 14); length > 0; --length) {
      text += kPieces[random() % std::size(kPieces)];
    }
    Rows reference, rows;
    const bool readAlike = readByLibcsv(text, reference);
    ASSERT_EQ(readByParser(text, 1 + random() % 5, rows), readAlike) << "[" << text << "]";
    if (!readAlike) continue;
    ++bothRead;
    ASSERT_EQ(rows, reference) << "[" << text << "]";
  }
  EXPECT_GT(bothRead, 5000);
}

TEST(QuotedCellWriter, QuotesAsLibcsvAndReadsBack) {
  const char* const kPieces[] = {"a", "b", ",", "\"", "\n", "\r", " ", "#", "\t"};
  std::mt19937 random(11);
  for (int n = 0; n < 5000; ++n) {
    std::string cell;
    for (int length = static_cast<int>(random() % 8); length > 0; --length) {
      cell += kPieces[random() % std::size(kPieces)];
    }
    for (const bool rowStart : {false, true}) {
      std::string written;
      appendQuotedCell(cell, ',', rowStart, written);
      if (written != cell) {
        std::string reference(2 * cell.size() + 2, '\0');
        reference.resize(csv_write(reference.data(), reference.size(), cell.data(), cell.size()));
        ASSERT_EQ(written, reference) << "[" << cell << "]";
      }
      Rows rows;
      ASSERT_TRUE(readByParser(written + ",x\n", 1 + random() % 5, rows)) << "[" << written << "]";
      ASSERT_EQ(rows, (Rows{{cell, "x"}})) << "[" << written << "]";
    }
  }
  // A tab is a separator like another; '#' only a row's first cell's.
  std::string anki;
  appendQuotedCell("a\tb", '\t', false, anki);
  appendQuotedCell("#1", '\t', false, anki);
  EXPECT_EQ(anki, "\"a\tb\"#1");
}

}  // namespace
}  // namespace vocabolo

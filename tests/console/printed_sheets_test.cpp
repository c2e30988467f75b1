// The printer stream of one job laid out on the old printer's paper: where
// each character lands, which sheets there are, and the setting that asks
// for the rendering.
#include "console/printed_sheets.h"

#include <gtest/gtest.h>

#include "console/printer_format.h"
#include "platform/utf8.h"

namespace vocabolo {
namespace {

// The lines of a sheet in UTF-8, without the empty ones at its end.
std::vector<std::string> linesOf(const PrintedSheet& sheet) {
  std::vector<std::string> lines;
  for (const std::u32string& line : sheet.lines) {
    std::string text;
    for (const char32_t character : line) appendUtf8(text, character);
    lines.push_back(text);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

TEST(PrintedSheets, EachCharacterLandsWhereTheHeadAndThePaperStand) {
  struct Case {
    const char* name;
    std::string stream;
    std::vector<std::string> lines;
  };
  const Case kCases[] = {
      {"CR LF returns and moves down", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"a line feed alone moves down without returning",
       "Page - 1 \n    Date\r\n",
       {"Page - 1 ", "             Date"}},
      {"a carriage return alone strikes over the line", "abc\r  X\r\n", {"abX"}},
      {"a blank leaves what is printed", "abc\r   \r\n", {"abc"}},
      {"empty lines and lines of a blank", "\r\n \r\n\r\nx\r\n", {"", " ", "", "x"}},
      {"past column 80 the line goes on below",
       std::string(81, 'x') + "\r\n",
       {std::string(80, 'x'), "x"}},
      {"other control codes print nothing",
       "a\x07\tb\x1b\x7f"
       "c\r\n",
       {"abc"}},
      {"UTF-8 letters are one column each", "caff\xC3\xA8 s\xC3\xAC\r\n", {"caff\u00E8 s\u00EC"}},
      {"a sequence cut short is one replacement", "a\xC3\r\n", {"a\uFFFD"}},
  };
  for (const Case& c : kCases) {
    const std::vector<PrintedSheet> sheets = layOutOnSheets(c.stream, PrinterCharset::Utf8);
    ASSERT_EQ(sheets.size(), 1u) << c.name;
    EXPECT_EQ(linesOf(sheets[0]), c.lines) << c.name;
  }
}

TEST(PrintedSheets, Cp437BytesAreTheirLetters) {
  const std::vector<PrintedSheet> sheets =
      layOutOnSheets("citt\x85 caf\x82\r\nKAHF-\x90\r\n", PrinterCharset::Cp437);
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(linesOf(sheets[0]), (std::vector<std::string>{"citt\u00E0 caf\u00E9", "KAHF-\u00C9"}));
}

// 66 lines a sheet from the first line of the job: line 67 is the first of
// the second sheet. The line feeds after the last line printed on make no
// sheet; a form feed goes to the top of the next.
TEST(PrintedSheets, SixtySixLinesMakeASheet) {
  std::string sixtySix;
  for (int line = 1; line <= 66; ++line) sixtySix += "line " + std::to_string(line) + "\r\n";
  struct Case {
    const char* name;
    std::string stream;
    std::size_t sheets;
    std::string firstOfLast;  // the first line of the last sheet
  };
  const Case kCases[] = {
      {"66 lines", sixtySix, 1, "line 1"},
      {"66 lines and line feeds", sixtySix + "\r\n\r\n\n", 1, "line 1"},
      {"a 67th line", sixtySix + "next\r\n", 2, "next"},
      {"a form feed", "one\r\n\fthree\r\n", 2, "three"},
      {"nothing printed", "\r\n", 1, ""},
      {"nothing at all", "", 1, ""},
  };
  for (const Case& c : kCases) {
    const std::vector<PrintedSheet> sheets = layOutOnSheets(c.stream, PrinterCharset::Utf8);
    ASSERT_EQ(sheets.size(), c.sheets) << c.name;
    EXPECT_EQ(linesOf(sheets.back()).empty() ? "" : linesOf(sheets.back()).front(), c.firstOfLast)
        << c.name;
  }
  EXPECT_EQ(linesOf(layOutOnSheets(sixtySix, PrinterCharset::Utf8)[0]).back(), "line 66");
}

TEST(PrinterFormatTest, TheSettingNamesTextOrPdf) {
  struct Case {
    const char* setting;
    std::optional<PrinterFormat> format;
  };
  const Case kCases[] = {
      {"", PrinterFormat::Text},   {"text", PrinterFormat::Text}, {"TEXT", PrinterFormat::Text},
      {"pdf", PrinterFormat::Pdf}, {"PDF", PrinterFormat::Pdf},   {"Pdf", PrinterFormat::Pdf},
      {"ps", std::nullopt},        {"pdf ", std::nullopt},        {"raw", std::nullopt}};
  for (const Case& c : kCases) EXPECT_EQ(parsePrinterFormat(c.setting), c.format) << c.setting;
}

}  // namespace
}  // namespace vocabolo

// Printouts rendered as PDF (VOCABOLO_PRINTER_FORMAT=pdf), read back with
// poppler's tools: one sheet a program page, each line and column where the
// old printer put it, on the paper asked for, each job a PDF of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "console/pdf_printer_port.h"
#include "tests/report/report_harness.h"
#include "tests/report/sort_programs.h"
#include "tests/support/poppler.h"

namespace vocabolo::testing {
namespace {

constexpr const char* kFirstJob = "LPT1-001.pdf";
constexpr const char* kSecondJob = "LPT1-002.pdf";

// A field of 20 letters (UTF-8).
std::string padded(const std::string& text) {
  const auto letters =
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
  return text + std::string(static_cast<std::size_t>(std::max<long>(0, 20 - letters)), ' ');
}

// A sheet's lines as its page is printed, from the title's line and the
// fifth column (where the page's text begins), the blanks at the ends of
// the lines left out. The date follows the line feed alone after the page
// number, on the next line, right of where the number ended.
std::vector<std::string> expectedSheet(int page, const std::vector<EntryTexts>& entries) {
  const std::string number = std::to_string(page);
  std::vector<std::string> lines = {
      "ENGLISH/ITALIAN/ENGLISH DICTIONARY  Page - " + number,
      std::string(48 + number.size(), ' ') + "Date: 12/20/26",
      "",
      "",
      "ENGLISH" + std::string(19, ' ') + "ITALIAN" + std::string(19, ' ') + "SOUNDS LIKE",
      std::string(75, '='),
  };
  for (const EntryTexts& entry : entries) {
    std::string line = padded(entry[0]) + "      " + padded(entry[1]) + "      " + entry[2];
    lines.push_back(line.erase(line.find_last_not_of(' ') + 1));
  }
  return lines;
}

// The entries of page `page`, 55 to a page.
std::vector<EntryTexts> pageOf(const std::vector<EntryTexts>& entries, int page) {
  const auto from = static_cast<std::size_t>(page - 1) * 55;
  return {entries.begin() + static_cast<long>(from),
          entries.begin() + static_cast<long>(std::min(entries.size(), from + 55))};
}

// Checks a rendered printout of `entries` in this order, one sheet a page.
void expectPrintout(const std::string& pdf, const std::vector<EntryTexts>& entries) {
  const int pages = static_cast<int>((entries.size() + 54) / 55);
  ASSERT_EQ(pdfInfo(pdf).pages, pages) << pdf;
  for (int page = 1; page <= pages; ++page) {
    EXPECT_EQ(pdfGrid(pdf, page).lines, expectedSheet(page, pageOf(entries, page)))
        << pdf << ", page " << page;
  }
}

std::unique_ptr<PrinterPort> pdfPrinter(const std::string& setting = "",
                                        PrinterCharset charset = PrinterCharset::Utf8,
                                        const char* paper = "a4") {
  return makePdfPrinterPort(setting, charset, *namedPaper(paper));
}

TEST(PdfPrintout, FiftyFiveEntriesAreOneSheetAndTheFiftySixthStartsTheNext) {
  for (const int count : {1, 55, 56}) {
    std::unique_ptr<PrinterPort> printer = pdfPrinter();
    ReportHarness h(kVocabularyFields, printer.get());
    const std::vector<EntryTexts> entries = numberedEntries(count);
    addEntries(entries);
    h.type(keys::retrieveAll()).pause();
    ASSERT_TRUE(h.run().scriptEnded);
    expectPrintout(kFirstJob, entries);
    EXPECT_FALSE(h.dir().exists(kSecondJob)) << count;
  }
}

// The lines as pdftotext -layout gives them back: the date on the line
// under the title, starting right of the page number.
TEST(PdfPrintout, TheDateStandsRightOfThePageNumberOnTheLineBelow) {
  std::unique_ptr<PrinterPort> printer = pdfPrinter();
  ReportHarness h(kVocabularyFields, printer.get());
  addEntries(numberedEntries(56));
  h.type(keys::retrieveAll()).pause();
  ASSERT_TRUE(h.run().scriptEnded);
  for (const int page : {1, 2}) {
    const std::vector<std::string> lines = pdfLayoutLines(kFirstJob, page);
    ASSERT_GE(lines.size(), 2u);
    const std::string title = "ENGLISH/ITALIAN/ENGLISH DICTIONARY";
    EXPECT_TRUE(lines[0].starts_with(title)) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("Page - " + std::to_string(page))) << lines[0];
    const std::size_t date = lines[1].find("Date: 12/20/26");
    EXPECT_NE(date, std::string::npos) << lines[1];
    EXPECT_GT(date, lines[0].size()) << lines[1];
    EXPECT_EQ(lines[1].find_first_not_of(' '), date);
  }
}

// Every page stands at the same place on its sheet, 66 lines and 80
// columns within a quarter inch of every edge at least.
TEST(PdfPrintout, EveryPageStandsAtTheSamePlaceOnItsSheetWithinTheMargins) {
  for (const auto& [paper, size] : {std::pair{"a4", "A4"}, std::pair{"letter", "letter"}}) {
    std::unique_ptr<PrinterPort> printer = pdfPrinter("", PrinterCharset::Utf8, paper);
    ReportHarness h(kVocabularyFields, printer.get());
    addEntries(numberedEntries(3 * 55));
    h.type(keys::retrieveAll()).pause();
    ASSERT_TRUE(h.run().scriptEnded);
    const PdfInfo info = pdfInfo(kFirstJob);
    EXPECT_EQ(info.pages, 3);
    EXPECT_EQ(info.sizeName, size);
    const PdfGrid first = pdfGrid(kFirstJob, 1);
    for (const int page : {2, 3}) {
      const PdfGrid grid = pdfGrid(kFirstJob, page);
      EXPECT_NEAR(grid.top, first.top, 0.01) << paper << ", page " << page;
      EXPECT_NEAR(grid.left, first.left, 0.01) << paper << ", page " << page;
    }
    // The title is the sheet's second line and starts in its fifth column.
    const double sheetTop = first.top - first.linePitch;
    const double sheetLeft = first.left - 4 * first.columnWidth;
    constexpr double kQuarterInch = 18;
    EXPECT_GE(sheetTop, kQuarterInch) << paper;
    EXPECT_LE(sheetTop + 66 * first.linePitch, first.pageHeight - kQuarterInch) << paper;
    EXPECT_GE(sheetLeft, kQuarterInch) << paper;
    EXPECT_LE(sheetLeft + 80 * first.columnWidth, first.pageWidth - kQuarterInch) << paper;
    // Large enough to read: at least 8 points a line.
    EXPECT_GE(first.linePitch, 8) << paper;
    std::filesystem::remove(kFirstJob);
  }
}

TEST(PdfPrintout, ASortedPrintoutComesOutInOrderForwardAndInReverse) {
  const std::vector<EntryTexts> inOrder = numberedEntries(56);
  std::vector<EntryTexts> added = inOrder;
  std::swap(added[0], added[40]);
  std::swap(added[3], added[55]);
  const std::vector<EntryTexts> reversed(inOrder.rbegin(), inOrder.rend());
  for (const auto& [direction, printed] : {std::pair{'f', inOrder}, std::pair{'r', reversed}}) {
    std::unique_ptr<PrinterPort> printer = pdfPrinter();
    ReportHarness h(kVocabularyFields, printer.get());
    FakeSortProgram zsort = realSort();
    h.setPrograms(&zsort);
    addEntries(added);
    h.type(keys::retrieveAll() + keys::sortedOn(1, direction)).pause().type(keys::noOtherCopy());
    ASSERT_TRUE(h.run().scriptEnded) << direction;
    expectPrintout(kFirstJob, printed);
  }
}

// Another copy is a print job of its own, starting on a sheet of its own.
TEST(PdfPrintout, EachCopyIsAPdfOfItsOwn) {
  const std::vector<EntryTexts> entries = numberedEntries(57);
  std::unique_ptr<PrinterPort> printer = pdfPrinter();
  ReportHarness h(kVocabularyFields, printer.get());
  FakeSortProgram zsort = realSort();
  h.setPrograms(&zsort);
  addEntries(entries);
  h.type(keys::retrieveAll() + keys::sortedOn(1, 'f')).pause().type("y\r").pause();
  h.type(keys::noOtherCopy());
  ASSERT_TRUE(h.run().scriptEnded);
  expectPrintout(kFirstJob, entries);
  expectPrintout(kSecondJob, entries);
  EXPECT_FALSE(h.dir().exists("LPT1-003.pdf"));
}

// The letters as they are meant, in either charset, each one column wide.
TEST(PdfPrintout, AccentedLettersComeOutRightInTheirColumns) {
  const std::vector<EntryTexts> stored = {{"citt\x85", "city", "CHEET-tah"},
                                          {"caf\x82", "caff\x8A", "kahf-F\x90"},
                                          {"perch\x82", "why", "pehr-KAY"}};
  const std::vector<EntryTexts> shown = {{"caf\u00E9", "caff\u00E8", "kahf-F\u00C9"},
                                         {"citt\u00E0", "city", "CHEET-tah"},
                                         {"perch\u00E9", "why", "pehr-KAY"}};
  for (const PrinterCharset charset : {PrinterCharset::Utf8, PrinterCharset::Cp437}) {
    std::unique_ptr<PrinterPort> printer = pdfPrinter("", charset);
    ReportHarness h(kVocabularyFields, printer.get());
    h.printing().setCharset(charset);
    FakeSortProgram zsort = realSort();
    h.setPrograms(&zsort);
    addEntries(stored);
    h.type(keys::retrieveAll() + keys::sortedOn(1, 'f')).pause().type(keys::noOtherCopy());
    ASSERT_TRUE(h.run().scriptEnded);
    expectPrintout(kFirstJob, shown);
    const std::vector<std::string> lines = pdfLayoutLines(kFirstJob, 1);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NE(lines[7].find("citt\u00E0"), std::string::npos) << lines[7];
  }
}

}  // namespace
}  // namespace vocabolo::testing

// The printed pages: the bytes of a two-page report against a fixture laid
// out from the page layout, the page boundaries, the page number's width,
// and a report that prints nothing sending nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "store/data_files.h"
#include "tests/report/report_harness.h"
#include "tests/report/sort_programs.h"

namespace vocabolo::testing {
namespace {

// The fixture writes each printed line followed by "<CR><LF>" or "<LF>".
std::string printerBytesOf(const std::string& fixture) {
  std::string bytes;
  std::istringstream in(fixture);
  for (std::string line; std::getline(in, line);) {
    for (const auto& [mark, end] : {std::pair{"<CR><LF>", "\r\n"}, std::pair{"<LF>", "\n"}}) {
      const std::string m = mark;
      if (line.size() >= m.size() && line.compare(line.size() - m.size(), m.size(), m) == 0) {
        bytes += line.substr(0, line.size() - m.size()) + end;
        break;
      }
    }
  }
  return bytes;
}

// S, R(etrieve all), then a pause so that the walk ends before any later key.
void retrieveAll(Scenario& s) {
  s.type(keys::retrieveAll());
  s.keys().wait(kPause);
}

TEST(PrintedPages, FiftySixEntriesMakeTwoPagesByteForByte) {
  Scenario s;
  addEntries(numberedEntries(56));
  retrieveAll(s);
  ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
  const std::string expected = printerBytesOf(fixtureText("report_56_entries.txt"));
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 74);
  EXPECT_EQ(s.printer().bytes(), expected);
  // The walk ended: the screen is drawn again and the menu waits.
  EXPECT_EQ(s.text(23, 1, static_cast<int>(kReportMenuPrompt.size())), kReportMenuPrompt);
}

// The same pages from a sorted report of the entries added out of order:
// the sort puts them back in the order of their words, forward, and the
// other way round in reverse.
TEST(PrintedPages, ASortedReportMakesTheSamePagesByteForByte) {
  const std::vector<EntryTexts> inOrder = numberedEntries(56);
  ASSERT_EQ(pagesOf(inOrder), printerBytesOf(fixtureText("report_56_entries.txt")));
  std::vector<EntryTexts> added = inOrder;
  std::shuffle(added.begin(), added.end(), std::mt19937(7));
  const std::vector<EntryTexts> reversed(inOrder.rbegin(), inOrder.rend());
  for (const auto& [direction, printed] : {std::pair{'f', inOrder}, std::pair{'r', reversed}}) {
    ReportHarness h;
    FakeSortProgram zsort = realSort();
    h.setPrograms(&zsort);
    addEntries(added);
    h.type(keys::retrieveAll() + keys::sortedOn(1, direction)).pause().type(keys::noOtherCopy());
    ASSERT_TRUE(h.run().scriptEnded) << direction;
    EXPECT_EQ(h.printer().bytes(), pagesOf(printed)) << direction;
  }
}

// An entry file larger than a part of a walk (about a megabyte) is gathered
// a part at a time: deleted records after the entries, or before them so
// that the entries straddle two parts. The pages hold the entries in their
// order, forward and in reverse.
TEST(PrintedPages, ASortedReportOfALargeEntryFileMakesTheSamePages) {
  const std::vector<EntryTexts> inOrder = numberedEntries(56);
  std::vector<EntryTexts> added = inOrder;
  std::shuffle(added.begin(), added.end(), std::mt19937(11));
  const std::vector<EntryTexts> reversed(inOrder.rbegin(), inOrder.rend());
  struct Padding {
    std::size_t before, after;  // deleted records
  };
  for (const Padding padding : {Padding{0, 2400}, Padding{2200, 0}}) {
    for (const auto& [direction, printed] : {std::pair{'f', inOrder}, std::pair{'r', reversed}}) {
      SCOPED_TRACE(std::to_string(padding.before) + " deleted records before the entries");
      ReportHarness h;
      FakeSortProgram zsort = realSort();
      h.setPrograms(&zsort);
      addEntries(added);
      h.dir().write(kEntryFileName, std::string(padding.before * 468, '\0') +
                                        h.dir().read(kEntryFileName) +
                                        std::string(padding.after * 468, '\0'));
      h.type(keys::retrieveAll() + keys::sortedOn(1, direction)).pause().type(keys::noOtherCopy());
      ASSERT_TRUE(h.run().scriptEnded) << direction;
      EXPECT_EQ(h.printer().bytes(), pagesOf(printed)) << direction;
    }
  }
}

TEST(PrintedPages, FiftyFiveEntriesMakeOnePageWithNothingAfterTheLastLine) {
  Scenario s;
  addEntries(numberedEntries(55));
  retrieveAll(s);
  ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
  const std::string& bytes = s.printer().bytes();
  ASSERT_EQ(bytes.substr(0, firstPageHeader().size()), firstPageHeader());
  EXPECT_EQ(bytes.find("Page -", firstPageHeader().size()), std::string::npos);
  EXPECT_EQ(printedWords(bytes).size(), 55u);
  EXPECT_EQ(bytes.size(), firstPageHeader().size() + 55 * 80);
  EXPECT_EQ(bytes.find('\f'), std::string::npos);
}

TEST(PrintedPages, PageTenTakesOneColumnMoreThanPageNine) {
  Scenario s;
  addEntries(numberedEntries(9 * 55 + 1));
  retrieveAll(s);
  ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
  const std::string& bytes = s.printer().bytes();
  const std::string title = "    ENGLISH/ITALIAN/ENGLISH DICTIONARY  Page -";
  EXPECT_NE(bytes.find("\r\n" + title + " 9 \n    Date: 12/20/26\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n" + title + " 10 \n    Date: 12/20/26\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find(title + " 11 "), std::string::npos);
  const std::vector<std::string> words = printedWords(bytes);
  ASSERT_EQ(words.size(), 496u);
  EXPECT_EQ(words.back(), "word496");
}

// The program ends at a check for a key in the middle of a page, as it does
// when asked to end (SIGTERM): the lines printed before are at the printer.
TEST(PrintedPages, AnEndInTheMiddleOfAPageKeepsTheLinesPrinted) {
  const std::vector<EntryTexts> entries = numberedEntries(60);
  constexpr int kPrinted = 57;
  Scenario s;
  addEntries(entries);
  s.type(keys::retrieveAll());
  s.keys().wait((kPrinted - 0.5) * kPeekSeconds).act([] { throw ProgramEnd{143, {}}; });
  EXPECT_EQ(s.run(Place::EnterReport).end.status, 143);
  EXPECT_EQ(s.printer().bytes(), pagesOf({entries.begin(), entries.begin() + kPrinted}));
}

TEST(PrintedPages, AReportThatPrintsNothingSendsNothing) {
  Scenario s;
  addEntries(numberedEntries(3));
  s.type(keys::searchAnywhere("zebra"));
  s.keys().wait(kPause);
  ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
  EXPECT_EQ(s.printer().bytes(), "");
  EXPECT_EQ(s.text(23, 1, static_cast<int>(kReportMenuPrompt.size())), kReportMenuPrompt);
}

// A key with an accent typed at Get finds its entry and not the plain one;
// the printed line keeps its columns in either charset, one column a letter
// however many bytes it takes. An accented letter is no menu answer.
TEST(PrintedPages, AccentedLettersKeepTheColumnsInEitherCharset) {
  const std::string blanks12 = std::string(12, ' ');
  const std::string utf8Line = "    caf\u00E9" + std::string(16, ' ') + "      caff\u00E8" +
                               std::string(15, ' ') + "      kahf-F\u00C9" + blanks12 + "   \r\n";
  const std::string cp437Line = "    caf\x82" + std::string(16, ' ') + "      caff\x8A" +
                                std::string(15, ' ') + "      kahf-F\x90" + blanks12 + "   \r\n";
  ASSERT_EQ(cp437Line, entryLine("caf\x82", "caff\x8A", "kahf-F\x90"));
  for (const PrinterCharset charset : {PrinterCharset::Utf8, PrinterCharset::Cp437}) {
    Scenario s;
    s.printing().setCharset(charset);
    addEntries({{"cafe", "bar", "KA-fe"}, {"caf\x82", "caff\x8A", "kahf-F\x90"}});
    s.keys().typeUtf8("\u00E9g\r").wait(kPause).typeUtf8("caf\u00E9\r");
    ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
    EXPECT_EQ(s.tonesOf(1500), 0);
    EXPECT_EQ(s.printer().bytes(),
              firstPageHeader() + (charset == PrinterCharset::Utf8 ? utf8Line : cp437Line));
  }
}

TEST(PrintedPages, ANextReportStartsAtPageOneOnTheNextLine) {
  Scenario s;
  addEntries(numberedEntries(2));
  retrieveAll(s);
  retrieveAll(s);
  ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
  const std::string one = firstPageHeader() + entryLine("word01", "parola01", "uord01") +
                          entryLine("word02", "parola02", "uord02");
  EXPECT_EQ(s.printer().bytes(), one + one);
}

}  // namespace
}  // namespace vocabolo::testing

// The printed pages: the bytes of a two-page report against a fixture laid
// out from the page layout, the page boundaries, the page number's width,
// and a report that prints nothing sending nothing.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/report/report_harness.h"

namespace vocabolo::testing {
namespace {

// "word01", "parola01", "uord01" and so on, `count` entries.
std::vector<EntryTexts> numberedEntries(int count) {
  std::vector<EntryTexts> entries;
  for (int n = 1; n <= count; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, count > 99 ? "%03d" : "%02d", n);
    entries.push_back({std::string("word") + number, std::string("parola") + number,
                       std::string("uord") + number});
  }
  return entries;
}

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
  s.type("s\rr\r");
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

TEST(PrintedPages, AReportThatPrintsNothingSendsNothing) {
  Scenario s;
  addEntries(numberedEntries(3));
  s.type("s\ra\rzebra\r");
  s.keys().wait(kPause);
  ASSERT_TRUE(s.run(Place::EnterReport).scriptEnded);
  EXPECT_EQ(s.printer().bytes(), "");
  EXPECT_EQ(s.text(23, 1, static_cast<int>(kReportMenuPrompt.size())), kReportMenuPrompt);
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

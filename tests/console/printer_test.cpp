// The printer side against a memory printer: the column counter, tabs, the
// automatic line end, and a failed flush retried.
#include "console/printer.h"

#include <gtest/gtest.h>

#include <optional>

#include "console/printer_charset.h"
#include "console/script_console.h"
#include "platform/run_time_error.h"

namespace vocabolo::testing {
namespace {

class PrinterSideTest : public ::testing::Test {
 protected:
  // The code of the failure a flush throws, 0 when it throws none.
  int flushErrorCode() {
    try {
      printer.flush();
    } catch (const RunTimeError& error) {
      return error.code();
    }
    return 0;
  }

  MemoryPrinter paper;     // what reached the printer
  Printer printer{paper};  // the side that composes and sends
};

TEST_F(PrinterSideTest, TheColumnCounterFollowsTextAndLineEnds) {
  EXPECT_EQ(printer.column(), 1);
  printer.print("abc");
  EXPECT_EQ(printer.column(), 4);
  printer.printLine("de");
  EXPECT_EQ(printer.column(), 1);
  printer.print("xy\n");  // a lone line feed starts the line too
  EXPECT_EQ(printer.column(), 1);
  printer.print("z\r");
  EXPECT_EQ(printer.column(), 1);
  EXPECT_TRUE(paper.bytes().empty()) << "nothing is sent before a flush";
  printer.flush();
  EXPECT_EQ(paper.bytes(), "abcde\r\nxy\nz\r");
  EXPECT_FALSE(printer.hasPending());
}

TEST_F(PrinterSideTest, TabSendsBlanksToTheColumnOrStartsANewLineWhenPastIt) {
  struct Case {
    const char* name;
    std::string before;
    int column;
    std::string sent;
    int after;
  };
  const Case kCases[] = {
      {"from the start", "", 5, "    ", 5},
      {"mid line", "ENGLISH ", 31, std::string(22, ' '), 31},
      {"already there", "1234", 5, "", 5},
      {"past it", "123456", 3, "\r\n  ", 3},
  };
  for (const Case& c : kCases) {
    printer.print(c.before);
    printer.tabTo(c.column);
    EXPECT_EQ(printer.column(), c.after) << c.name;
    printer.flush();
    EXPECT_EQ(paper.bytes(), c.before + c.sent) << c.name;
    paper.clear();
    printer.printLine();
    printer.flush();
    paper.clear();
  }
}

TEST_F(PrinterSideTest, ALineThatReachesTheWidthIsEndedAutomatically) {
  printer.setWidth(132);
  printer.tabTo(130);
  printer.print("abcd");
  EXPECT_EQ(printer.column(), 2);
  printer.flush();
  EXPECT_EQ(paper.bytes(), std::string(129, ' ') + "abc\r\nd");
  paper.clear();
  printer.printLine();

  printer.setWidth(5);
  printer.printLine("12345");  // the width reached ends the line; the CR LF follows it
  printer.flush();
  EXPECT_EQ(paper.bytes(), "\r\n12345\r\n\r\n");
}

TEST_F(PrinterSideTest, AFailedFlushKeepsTheRestAndARetrySendsItOnce) {
  printer.printLine("first line");
  printer.printLine("second line");
  paper.failAfter(4);
  EXPECT_EQ(flushErrorCode(), err::kDeviceFault);
  EXPECT_EQ(paper.bytes(), "firs");
  EXPECT_TRUE(printer.hasPending());

  // The printer is still off: nothing more gets through, nothing is lost.
  EXPECT_EQ(flushErrorCode(), err::kDeviceFault);
  EXPECT_EQ(paper.bytes(), "firs");

  paper.repair();
  EXPECT_EQ(flushErrorCode(), 0);
  EXPECT_EQ(paper.bytes(), "first line\r\nsecond line\r\n");
  EXPECT_FALSE(printer.hasPending());
  EXPECT_EQ(flushErrorCode(), 0);
  EXPECT_EQ(paper.bytes(), "first line\r\nsecond line\r\n");
}

// The records' CP437 letters go out in UTF-8 unless the printer is set to
// CP437; a tab and the width count characters, not bytes.
TEST_F(PrinterSideTest, LettersGoOutInThePrintersCharsetAndColumnsCountCharacters) {
  struct Case {
    PrinterCharset charset;
    std::string sent;
  };
  const Case kCases[] = {
      {PrinterCharset::Utf8, "citt\u00E0  perch\u00E9\r\nab\u2591\r\nc"},
      {PrinterCharset::Cp437, "citt\x85  perch\x82\r\nab\xB0\r\nc"},
  };
  for (const Case& c : kCases) {
    printer.setCharset(c.charset);
    printer.setWidth(132);
    printer.print("citt\x85");
    EXPECT_EQ(printer.column(), 6);
    printer.tabTo(8);
    printer.printLine("perch\x82");
    printer.setWidth(3);
    printer.print("ab\260c");  // the third character ends the line
    printer.flush();
    EXPECT_EQ(paper.bytes(), c.sent);
    paper.clear();
    printer.discardJob();
  }
}

TEST_F(PrinterSideTest, ASendCutInsideAUtf8LetterSendsTheRestOnRetry) {
  printer.print("\x85\x82");  // à é: C3 A0 C3 A9
  paper.failAfter(3);
  EXPECT_EQ(flushErrorCode(), err::kDeviceFault);
  paper.repair();
  EXPECT_EQ(flushErrorCode(), 0);
  EXPECT_EQ(paper.bytes(), "\u00E0\u00E9");
}

// A run of bytes that go as they are ends at a line end, at a byte the
// charset must translate, or at the limit.
TEST(PrinterCharsetTest, APlainRunEndsAtALineEndATranslatedByteOrTheLimit) {
  constexpr auto kUtf8 = PrinterCharset::Utf8;
  constexpr auto kCp437 = PrinterCharset::Cp437;
  const struct {
    std::string_view text;
    std::size_t limit;
    PrinterCharset charset;
    std::size_t run;
  } cases[] = {
      {"", 0, kUtf8, 0},
      {"dog cane", 8, kUtf8, 8},
      {"dog cane", 3, kUtf8, 3},
      {"dog\r\n", 5, kUtf8, 3},
      {"\ncane", 5, kCp437, 0},
      {"a\x01\x1F\x7F b", 6, kUtf8, 6},  // control codes go as they are
      {"citt\x85!", 6, kUtf8, 4},        // à, CP437 0x85, is translated into UTF-8
      {"citt\x85!", 6, kCp437, 6},
      {"\xFF", 1, kUtf8, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plainRun(c.text, c.limit, c.charset), c.run)
        << ::testing::PrintToString(std::string(c.text)) << ", limit " << c.limit;
  }
}

TEST(PrinterCharsetTest, TheSettingNamesUtf8OrCp437) {
  struct Case {
    const char* setting;
    std::optional<PrinterCharset> charset;
  };
  // Capitals and small letters are alike, but the name must match as a whole: a left-out hyphen or
  // a trailing blank gives no charset at all.
  const Case kCases[] = {
      {"", PrinterCharset::Utf8},       {"UTF-8", PrinterCharset::Utf8},
      {"utf-8", PrinterCharset::Utf8},  {"CP437", PrinterCharset::Cp437},
      {"cp437", PrinterCharset::Cp437}, {"UTF8", std::nullopt},
      {"latin1", std::nullopt},         {"CP437 ", std::nullopt},
      {"IBM437", std::nullopt},
  };
  for (const Case& c : kCases) EXPECT_EQ(parsePrinterCharset(c.setting), c.charset) << c.setting;
}

TEST_F(PrinterSideTest, DiscardedOutputIsNeverSent) {
  printer.printLine("given up");
  paper.failAfter(0);
  EXPECT_EQ(flushErrorCode(), err::kDeviceFault);
  printer.discardJob();
  paper.repair();
  printer.printLine("next");
  printer.flush();
  EXPECT_EQ(paper.bytes(), "next\r\n");
}

TEST_F(PrinterSideTest, FinishingAJobSendsWhatIsLeftAndReportsAFailedJob) {
  printer.print("end");
  printer.finishJob();
  EXPECT_EQ(paper.bytes(), "end");
  paper.failAfter(0);
  try {
    printer.finishJob();
    FAIL() << "a failing printer finished its job";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code(), err::kDeviceFault);
  }
}

}  // namespace
}  // namespace vocabolo::testing

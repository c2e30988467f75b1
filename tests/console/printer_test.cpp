// The printer side of TextConsole against a memory printer: the column
// counter, tabs, the automatic line end, and a failed flush retried.
#include <gtest/gtest.h>

#include <optional>

#include "console/printer_charset.h"
#include "platform/run_time_error.h"
#include "tests/support/console_fixture.h"

namespace vocabolo::testing {
namespace {

using PrinterSideTest = ConsoleTest;

// Turns the outcome of a flush into a number, so that a test can go on after a failure and look at
// what reached the printer. 0 stands for a flush that threw nothing; an exception other than
// RunTimeError passes through and fails the test.
int flushErrorCode(TextConsole& console) {
  try {
    console.flushPrinter();
  } catch (const RunTimeError& error) {
    return error.code();
  }
  return 0;
}

TEST_F(PrinterSideTest, TheColumnCounterFollowsTextAndLineEnds) {
  EXPECT_EQ(console.printerColumn(), 1);
  console.printText("abc");
  // The counter is the column the next character will take, counted from 1: three letters take
  // columns 1 to 3 and leave it at 4.
  EXPECT_EQ(console.printerColumn(), 4);
  console.printLine("de");
  EXPECT_EQ(console.printerColumn(), 1);
  console.printText("xy\n");  // a lone line feed starts the line too
  EXPECT_EQ(console.printerColumn(), 1);
  console.printText("z\r");
  EXPECT_EQ(console.printerColumn(), 1);
  EXPECT_TRUE(printer.bytes().empty()) << "nothing is sent before a flush";
  console.flushPrinter();
  // Line ends go out as they were given. printLine adds CR LF, while the lone line feed and the
  // lone carriage return stay single bytes, although all three put the counter back to 1.
  EXPECT_EQ(printer.bytes(), "abcde\r\nxy\nz\r");
  EXPECT_FALSE(console.printerHasPending());
}

TEST_F(PrinterSideTest, TabSendsBlanksToTheColumnOrStartsANewLineWhenPastIt) {
  // A case prints before, then tabs to column. sent is what the tab alone must add to the output,
  // and after is the counter once it has moved.
  struct Case {
    const char* name;
    std::string before;
    int column;
    std::string sent;
    int after;
  };
  // "ENGLISH " takes eight columns, so the tab starts at column 9 and 31 - 9 = 22 blanks are due.
  // "123456" leaves the counter at 7, past column 3, so the tab ends the line and sends two blanks
  // on the new one.
  const Case kCases[] = {
      {"from the start", "", 5, "    ", 5},
      {"mid line", "ENGLISH ", 31, std::string(22, ' '), 31},
      {"already there", "1234", 5, "", 5},
      {"past it", "123456", 3, "\r\n  ", 3},
  };
  for (const Case& c : kCases) {
    console.printText(c.before);
    console.printTab(c.column);
    EXPECT_EQ(console.printerColumn(), c.after) << c.name;
    console.flushPrinter();
    EXPECT_EQ(printer.bytes(), c.before + c.sent) << c.name;
    printer.clear();
    // The next case counts from column 1, so the line is ended here. The flush and the second
    // clear keep this CR LF out of the next comparison.
    console.printLine();
    console.flushPrinter();
    printer.clear();
  }
}

TEST_F(PrinterSideTest, ALineThatReachesTheWidthIsEndedAutomatically) {
  console.setPrinterWidth(132);
  console.printTab(130);
  // The tab has sent 129 blanks, so a, b and c take columns 130, 131 and 132. The c reaches the
  // width and the line end follows it at once; d then stands in column 1 and leaves the counter at
  // 2.
  console.printText("abcd");
  EXPECT_EQ(console.printerColumn(), 2);
  console.flushPrinter();
  EXPECT_EQ(printer.bytes(), std::string(129, ' ') + "abc\r\nd");
  printer.clear();
  // This line end is not flushed here. It stays pending in the console and is the first CR LF of
  // the bytes expected at the end of the test.
  console.printLine();

  console.setPrinterWidth(5);
  console.printLine("12345");  // the width reached ends the line; the CR LF follows it
  console.flushPrinter();
  EXPECT_EQ(printer.bytes(), "\r\n12345\r\n\r\n");
}

TEST_F(PrinterSideTest, AFailedFlushKeepsTheRestAndARetrySendsItOnce) {
  console.printLine("first line");
  console.printLine("second line");
  // Four more bytes get through and the fifth is refused, which cuts the first line after "firs".
  printer.failAfter(4);
  EXPECT_EQ(flushErrorCode(console), err::kDeviceFault);
  EXPECT_EQ(printer.bytes(), "firs");
  EXPECT_TRUE(console.printerHasPending());

  // The printer is still off: nothing more gets through, nothing is lost.
  EXPECT_EQ(flushErrorCode(console), err::kDeviceFault);
  EXPECT_EQ(printer.bytes(), "firs");

  printer.repair();
  EXPECT_EQ(flushErrorCode(console), 0);
  // The retry goes on at "t line". A console that sent the whole text again would give "firsfirst
  // line".
  EXPECT_EQ(printer.bytes(), "first line\r\nsecond line\r\n");
  EXPECT_FALSE(console.printerHasPending());
  // With nothing pending a flush succeeds and adds no bytes, so a caller may repeat it after a
  // success.
  EXPECT_EQ(flushErrorCode(console), 0);
  EXPECT_EQ(printer.bytes(), "first line\r\nsecond line\r\n");
}

// The records' CP437 letters go out in UTF-8 unless the printer is set to
// CP437; a tab and the width count characters, not bytes.
TEST_F(PrinterSideTest, LettersGoOutInThePrintersCharsetAndColumnsCountCharacters) {
  struct Case {
    PrinterCharset charset;
    std::string sent;
  };
  // The two cases differ in bytes alone: the same two blanks come from the tab and the same
  // automatic line end comes after the third character, whether a letter takes one byte or
  // several.
  const Case kCases[] = {
      {PrinterCharset::Utf8, "citt\u00E0  perch\u00E9\r\nab\u2591\r\nc"},
      {PrinterCharset::Cp437, "citt\x85  perch\x82\r\nab\xB0\r\nc"},
  };
  for (const Case& c : kCases) {
    console.setPrinterCharset(c.charset);
    console.setPrinterWidth(132);
    console.printText("citt\x85");
    // Five characters leave the counter at 6 in both charsets. Counting the UTF-8 bytes would give
    // 7, because the accented letter takes two, and the tab to 8 would then be one blank short.
    EXPECT_EQ(console.printerColumn(), 6);
    console.printTab(8);
    console.printLine("perch\x82");
    console.setPrinterWidth(3);
    // The octal escape stops after three digits. Written in hexadecimal, the c that follows would
    // be read as one more digit of the escape.
    console.printText("ab\260c");  // the third character ends the line
    console.flushPrinter();
    EXPECT_EQ(printer.bytes(), c.sent);
    printer.clear();
    // The c stands on a line that was never ended, while the next case expects to count from
    // column 1.
    console.discardPrinterOutput();
  }
}

TEST_F(PrinterSideTest, ASendCutInsideAUtf8LetterSendsTheRestOnRetry) {
  console.printText("\x85\x82");  // à é: C3 A0 C3 A9
  // C3 A0 C3 get through, so the cut falls between the two bytes of the second letter. The retry
  // has to begin with A9 alone, which means the console must keep its place by bytes sent and not
  // by characters.
  printer.failAfter(3);
  EXPECT_EQ(flushErrorCode(console), err::kDeviceFault);
  printer.repair();
  EXPECT_EQ(flushErrorCode(console), 0);
  EXPECT_EQ(printer.bytes(), "\u00E0\u00E9");
}

// A line of pieces is laid out in one go where it can be; whatever the
// pieces, the printer gets what tabs and texts one at a time would send.
TEST_F(PrinterSideTest, ALineOfPiecesSendsWhatTabsAndTextsOneAtATimeWould) {
  const std::string field20 = "abcdefghijklmnopqrst";
  // Forty letters from column 5 end in column 44, so the tab to 31 has to go back and starts a new
  // line.
  const std::string long40(40, 'w');
  struct Case {
    const char* what;
    int width;
    PrinterCharset charset;
    std::string first, second;  // at columns 5 and 31, each followed by a blank
  };
  const Case kCases[] = {
      {"entry line", 80, PrinterCharset::Utf8, field20, field20},
      {"empty and one-letter texts", 80, PrinterCharset::Utf8, "", "x"},
      {"texts of 3, 7, 15 and 17 bytes", 80, PrinterCharset::Utf8, "abc", "abcdefghijklmno"},
      {"a first text past the second column (a tab back)", 80, PrinterCharset::Utf8, long40, "b"},
      {"a line past the width", 40, PrinterCharset::Utf8, field20, field20},
      {"CP437 letters in UTF-8", 80, PrinterCharset::Utf8, "citt\x85 perch\x82", "\xB0"},
      {"CP437 letters in CP437", 80, PrinterCharset::Cp437, "citt\x85 perch\x82", "\xB0"},
      {"a line end inside a text", 80, PrinterCharset::Utf8, "ab\r\ncd", "ef"},
      {"a control code in the last bytes", 80, PrinterCharset::Utf8, "abcdefghijklmnopq\x01",
       "abcdefg"},
  };
  for (const Case& c : kCases) {
    // From column 1 the first tab sends four blanks, from column 3 two, so the line is also tried
    // on a row that already holds something.
    for (int startColumn : {1, 3}) {
      // Prints the line one way or the other from the same starting state and returns the bytes
      // with the final column, so a counter that went astray shows up even where the bytes agree.
      const auto sent = [&](bool inPieces) {
        console.discardPrinterOutput();
        printer.clear();
        console.setPrinterWidth(c.width);
        console.setPrinterCharset(c.charset);
        console.printTab(startColumn);
        if (inPieces) {
          // A piece is a column and a text. Column 0 means no tab: the text follows where the last
          // piece ended, as the plain printText calls in the other branch do.
          console.printLineOf({{5, c.first}, {0, " "}, {31, c.second}, {0, " "}, {57, "abcdefg"}});
        } else {
          console.printTab(5);
          console.printText(c.first);
          console.printText(" ");
          console.printTab(31);
          console.printText(c.second);
          console.printText(" ");
          console.printTab(57);
          console.printLine("abcdefg");
        }
        // Printing goes on after the line, so a line end that is absent or doubled, or a wrong
        // column, also shows in what comes next.
        console.printText("|");
        console.flushPrinter();
        return std::pair(printer.bytes(), console.printerColumn());
      };
      // Both runs discard the old output and set width and charset themselves, so it does not
      // matter which argument is evaluated first.
      EXPECT_EQ(sent(true), sent(false)) << c.what << ", from column " << startColumn;
    }
  }
}

// The fast scan for bytes that go as they are agrees with a look at each
// byte, wherever in a block the first other byte stands.
TEST(PrinterCharsetTest, APlainRunEndsAtTheFirstByteThatDoesNotGoAsItIs) {
  // The slow reference counts leading bytes up to limit. Carriage return and line feed end a run
  // whatever sentAsItIs says of them. The limit must not be greater than the length of the text,
  // because text[run] is read without another check.
  const auto byByte = [](std::string_view text, std::size_t limit, PrinterCharset charset) {
    std::size_t run = 0;
    while (run < limit && text[run] != '\r' && text[run] != '\n' &&
           sentAsItIs(text[run], charset)) {
      ++run;
    }
    return run;
  };
  for (PrinterCharset charset : {PrinterCharset::Utf8, PrinterCharset::Cp437}) {
    // The lengths lie on and beside 8, 16 and 32, where a scan by blocks changes over to the bytes
    // left at the end.
    for (std::size_t length : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 47, 78}) {
      // The bytes include both edges of printable ASCII, 0x20 and 0x7E, their neighbours 0x1F and
      // 0x7F, and both ends of the upper half.
      for (char odd : {'\r', '\n', '\x01', '\x1F', '\x7F', '\x80', '\xFF', ' ', '~'}) {
        for (std::size_t at = 0; at < length; ++at) {
          std::string text(length, 'a');
          text[at] = odd;
          // With half the length as limit the odd byte may lie beyond it and must not count: for
          // length 16, odd byte at 12 and limit 8, the run is 8.
          for (std::size_t limit : {length, length / 2}) {
            EXPECT_EQ(plainRun(text, limit, charset), byByte(text, limit, charset))
                << "length " << length << ", byte " << static_cast<int>(odd) << " at " << at
                << ", limit " << limit;
          }
        }
      }
    }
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
  console.printLine("given up");
  printer.failAfter(0);
  EXPECT_EQ(flushErrorCode(console), err::kDeviceFault);
  // The failed flush has kept the line pending. Without this call the repaired printer would get
  // "given up" ahead of "next".
  console.discardPrinterOutput();
  printer.repair();
  console.printLine("next");
  console.flushPrinter();
  EXPECT_EQ(printer.bytes(), "next\r\n");
}

TEST_F(PrinterSideTest, FinishingAJobSendsWhatIsLeftAndReportsAFailedJob) {
  console.printText("end");
  console.finishPrintJob();
  EXPECT_EQ(printer.bytes(), "end");
  // Everything printed has been sent by now, so the error expected below comes from finishing the
  // job and not from text still waiting.
  printer.failAfter(0);
  try {
    console.finishPrintJob();
    FAIL() << "a failing printer finished its job";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code(), err::kDeviceFault);
  }
}

}  // namespace
}  // namespace vocabolo::testing

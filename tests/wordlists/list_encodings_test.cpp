// A list saved as UTF-16 with its byte order mark (a spreadsheet's "Unicode
// text", in either byte order) is the same list as in UTF-8, however it is
// cut into pieces as it comes. A list read from a pipe must end its last row
// with a line end, or it is taken as cut short; a file's last row need not.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/temp_dir.h"
#include "tests/wordlists/word_list_fixture.h"
#include "wordlists/utf16_list.h"

namespace vocabolo::testing {
namespace {

// What Utf16List makes of `bytes`, read `piece` bytes at a time.
std::string decoded(const std::string& bytes, std::size_t piece) {
  Utf16List list(textSource(bytes, piece));
  std::string out;
  char buffer[7];
  while (const std::size_t got = list.read(buffer, sizeof buffer)) out.append(buffer, got);
  return out;
}

TEST(Utf16List, IsTheUtf8ItStandsFor) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string utf8;
  };
  const Case kCases[] = {
      {"LittleEndian", utf16(u"citt\u00E0\tcity\r\n", Order::Little), "citt\u00E0\tcity\r\n"},
      {"BigEndian", utf16(u"caff\u00E8\u20AC", Order::Big), "caff\u00E8\u20AC"},
      {"ASurrogatePair", utf16(u"a\xD83D\xDE00z", Order::Little), "a\U0001F600z"},
      {"ALowHalfAlone", utf16(u"a\xDE00z", Order::Little), "a\uFFFDz"},
      {"AHighHalfAtTheEnd", utf16(u"a\xD83D", Order::Big), "a\uFFFD"},
      {"AByteLeftOver", utf16(u"ab", Order::Little) + "c", "ab\uFFFD"},
      {"UTF-8 as it is", "caff\xC3\xA8\n", "caff\xC3\xA8\n"},
      {"OneByte", "x", "x"},
      {"Nothing", "", ""},
  };
  for (const Case& c : kCases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
      EXPECT_EQ(decoded(c.bytes, piece), c.utf8) << c.name << ", " << piece << " at a time";
    }
  }
}

TEST(Utf16List, IsImportedAsTheListInUtf8) {
  const std::u16string list = u"English\tItalian\r\ncity\tcitt\u00E0\r\nis\t\u00C8\r\n";
  std::string expected;
  {
    TempDir dir;
    ASSERT_EQ(importList("English\tItalian\r\ncity\tcitt\u00E0\r\nis\t\u00C8\r\n").status, 0);
    expected = dictionaryBytes();
  }
  for (const Order order : {Order::Little, Order::Big}) {
    TempDir dir;
    const ProgramRun run = importList(utf16(list, order));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Added 2 entries.\nThe list's capitals À È Ì Ò Ù (1) are written as A' E' I' O' "
              "U': code page 437 has none of them.\n");
    EXPECT_TRUE(dictionaryBytes() == expected);
  }
}

// vocabolo-import reading `list` from a pipe, or from a file of it.
ShellRun importThroughTheProgram(const std::string& list, bool pipe) {
  TempDir dir;
  dir.write("list.tsv", list);
  const std::string command = pipe ? "cat list.tsv | " + programPath("vocabolo-import") + " -"
                                   : programPath("vocabolo-import") + " list.tsv";
  return runShell(command + " 2>&1");
}

TEST(ListFromAPipe, WithoutALineEndAfterItsLastRowIsCutShort) {
  const std::string cut = "cat\tgatto\ndog\tca";
  const ShellRun piped = importThroughTheProgram(cut, true);
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.out,
            "standard input:2: the list stops here without the line end of its last row, as a "
            "list does whose writer was stopped while it wrote: it is taken as cut short\n"
            "vocabolo-import: 1 fault in standard input; nothing was added.\n");
  const ShellRun whole = importThroughTheProgram(cut + "\n", true);
  EXPECT_EQ(whole.status, 0) << whole.out;
  const ShellRun file = importThroughTheProgram(cut, false);
  EXPECT_EQ(file.status, 0) << file.out;
  EXPECT_EQ(file.out, "Added 2 entries.\n") << "a file's last row needs no line end";
}

}  // namespace
}  // namespace vocabolo::testing

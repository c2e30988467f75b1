// The flashcard formats' pieces: a field's text as a card's HTML, the rows
// for Mnemosyne as Mnemosyne's reader cuts them, the checksum Anki keeps of
// a note's first field, and what vocabolo-export takes on its command line
// for them. (The package itself is read back against Anki's rules, and both
// formats imported into the real Mnemosyne, by tests/e2e.)
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_dictionary.h"
#include "tests/wordlists/word_list_fixture.h"
#include "wordlists/anki_checksum.h"
#include "wordlists/card_html.h"
#include "wordlists/mnemosyne_export.h"

namespace vocabolo::testing {
namespace {

// Checks the text that goes into cards and rows piece by piece, then whole exports. Two tables
// feed the parameterised suites: each text goes through both HTML writers, and each set of fields
// through appendMnemosyneRow and back through mnemosyneCells, so that cells are compared as read
// and not as raw bytes. The checksum test compares digests as hex text. The last two tests fill a
// dictionary in a temporary folder and export it, one by exportList and one through the shell.
struct HtmlCase {
  const char* name;
  std::string text, card, anki;
};

void PrintTo(const HtmlCase& c, std::ostream* out) {
  *out << c.name;
}

// The anki column differs from card only where a bracket opens a sound, LaTeX, type or tts mark,
// or a brace is followed by another. Of three braces in a row the first two are therefore written
// as entities and the third stays.
const HtmlCase kHtmlCases[] = {
    {"Plain", "caffè, per favore", "caffè, per favore", "caffè, per favore"},
    {"SignsOfHtml", "a < b & \"c\" > d", "a &lt; b &amp; &quot;c&quot; &gt; d",
     "a &lt; b &amp; &quot;c&quot; &gt; d"},
    {"NoBreakSpace", "a\xC2\xA0", "a&nbsp;", "a&nbsp;"},
    {"AnEntityWrittenOut", "&#9; &amp;", "&amp;#9; &amp;amp;", "&amp;#9; &amp;amp;"},
    {"SoundInAnyCase", "[sound:a.mp3] [Sound:b]", "[sound:a.mp3] [Sound:b]",
     "&#91;sound:a.mp3] &#91;Sound:b]"},
    {"Latex", "[latex]x[/latex] [$]y[/$] [$$]z[/$$]", "[latex]x[/latex] [$]y[/$] [$$]z[/$$]",
     "&#91;latex]x&#91;/latex] &#91;$]y&#91;/$] &#91;$$]z&#91;/$$]"},
    {"TypeAndTts", "[[type:English]] [anki:tts]x[/anki:tts]",
     "[[type:English]] [anki:tts]x[/anki:tts]",
     "&#91;[type:English]] &#91;anki:tts]x&#91;/anki:tts]"},
    {"OtherBrackets", "[informal] (a) {b}", "[informal] (a) {b}", "[informal] (a) {b}"},
    {"Braces", "{{English}} {{{x", "{{English}} {{{x", "&#123;{English}} &#123;&#123;{x"},
};

class CardHtml : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(CardHtml, EscapesWhatTheCardWouldReadOtherwise) {
  const HtmlCase& c = GetParam();
  EXPECT_EQ(cardHtml(c.text), c.card);
  EXPECT_EQ(ankiFieldHtml(c.text), c.anki);
}

// GoogleTest makes the case's name part of the test's name, so it must be unique in the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flashcards, CardHtml, ::testing::ValuesIn(kHtmlCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A row as Mnemosyne's reader takes it: the line's white space stripped at
// its end, then cut at its tabs.
std::vector<std::string> mnemosyneCells(std::string row) {
  // An ASSERT would not compile in a function that returns a value, so a missing line end is
  // recorded and the cutting goes on.
  EXPECT_TRUE(row.ends_with('\n')) << row;
  // Empty cells at the end vanish here: a row ending in "cat", a tab and a line end gives the same
  // cells as one without that tab.
  while (!row.empty() && (row.back() == '\n' || row.back() == '\t' || row.back() == ' ')) {
    row.pop_back();
  }
  // One cell is there from the start and each tab opens another, so two tabs in a row leave an
  // empty cell between them.
  std::vector<std::string> cells(1);
  for (const char c : row) {
    if (c == '\t') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

struct RowCase {
  const char* name;
  ListCells fields;
  std::vector<std::string> cells;
};

void PrintTo(const RowCase& c, std::ostream* out) {
  *out << c.name;
}

// The cells are the Italian word, its sound, the English word and the phrases. Only filled phrases
// are labelled and joined, and with none there is no fourth cell.
const RowCase kRowCases[] = {
    {"AWordAlone", {"cat", "gatto"}, {"gatto", "", "cat"}},
    {"EveryField",
     {"coffee", "caffè", "kahf-FEH", "A coffee", "Two", "Un caffè", "Due", "oon kahf-FEH",
      "DOO-eh"},
     {"caffè", "kahf-FEH", "coffee",
      "English phrase 1: A coffee<br>English phrase 2: Two<br>Italian phrase 1: Un caffè<br>"
      "Italian phrase 2: Due<br>Sounds like 1: oon kahf-FEH<br>Sounds like 2: DOO-eh"}},
    {"SomePhrases",
     {"why", "perché", "", "", "", "Perché no?", "", "", "pehr-KEH noh"},
     {"perché", "", "why", "Italian phrase 1: Perché no?<br>Sounds like 2: pehr-KEH noh"}},
    // Mnemosyne needs the first and third cell of a row of four.
    {"NoItalianWord",
     {"book", "", "", "A book"},
     {"&nbsp;", "", "book", "English phrase 1: A book"}},
    {"NoWords", {"", ""}, {"&nbsp;", "", "&nbsp;"}},
    {"SignsAndAWordEndingInANoBreakSpace",
     {"a<b", "x & y\xC2\xA0", "\"q\"", "1 > 0"},
     {"x &amp; y&nbsp;", "&quot;q&quot;", "a&lt;b", "English phrase 1: 1 &gt; 0"}},
};

class MnemosyneRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(MnemosyneRow, IsAVocabularyFactAsMnemosyneReadsIt) {
  const RowCase& c = GetParam();
  std::string row;
  appendMnemosyneRow(c.fields, row);
  EXPECT_EQ(row.find_first_of("\r"), std::string::npos);
  EXPECT_EQ(mnemosyneCells(row), c.cells) << row;
}

INSTANTIATE_TEST_SUITE_P(Flashcards, MnemosyneRow, ::testing::ValuesIn(kRowCases),
                         [](const auto& test) { return std::string(test.param.name); });

std::string hex(const Sha1Digest& digest) {
  std::string text;
  for (const std::uint8_t byte : digest) {
    // Two digits and the terminating zero; the format pads, so byte 9 becomes "09".
    char two[3];
    std::snprintf(two, sizeof two, "%02x", byte);
    text += two;
  }
  return text;
}

TEST(AnkiChecksum, IsTheSha1OfTheTextItsFirstFourBytes) {
  // FIPS 180's examples, and lengths about the 56 bytes where the padding
  // needs a block of its own.
  EXPECT_EQ(hex(sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(hex(sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(hex(sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  // Padding takes at least 9 bytes: 55 and 9 just fill one block of 64, while the 56 letters above
  // spill into a second.
  EXPECT_EQ(hex(sha1(std::string(55, 'a'))), "c1c8bbdc22796e28c0e15163d20899b65621d65a");
  EXPECT_EQ(hex(sha1(std::string(64, 'a'))), "0098ba824b5c16427bd7a1122a5a442a25ec644d");
  EXPECT_EQ(hex(sha1(std::string(1000, 'a'))), "291e9a6c66994949b57ba5e650361e98fc36b1ba");
  // The digest of "cat" begins 9d 98 9e 8d; read with the highest byte first, that is 2644024973,
  // too large for a signed 32-bit number.
  EXPECT_EQ(ankiFieldChecksum("cat"), 2644024973u);
  EXPECT_EQ(ankiFieldChecksum("caffè"), 3581237562u);
}

TEST(FlashcardExport, TheListForMnemosyneIsItsRowsAlone) {
  TempDir dir;
  TestDictionary dictionary;
  dictionary.add({"dog", "cane"});
  dictionary.add({"cat", "gatto"});
  const ProgramRun run = exportList(exportAs(ExportFormat::Mnemosyne));
  ASSERT_EQ(run.status, 0) << run.err;
  // "dog" was added first but "cat" leads: rows follow the English word, with no row of column
  // names above them.
  EXPECT_EQ(run.out, "gatto\t\tcat\ncane\t\tdog\n");
}

TEST(FlashcardExportProgram, TheOptionsOfAPackageAndOfMnemosyne) {
  TempDir dir;
  TestDictionary().add({"cat", "gatto"});
  const std::string program = programPath("vocabolo-export");
  // The shell runs head only if the export succeeds, and its two bytes must be all the output:
  // "PK" begins a ZIP archive.
  const ShellRun made =
      runShell("SOURCE_DATE_EPOCH=1700000000 " + program +
               " --format=apkg --deck=Italiano --output=a.apkg && head -c 2 a.apkg");
  EXPECT_EQ(made.status, 0);
  EXPECT_EQ(made.out, "PK");
  for (const std::string& wrong :
       {std::string("--format=apkg --notetype=Basic"), std::string("--format=mnemosyne --deck=x"),
        std::string("--format=apkg --deck=2024 --output=b.apkg")}) {
    // Standard error is joined to the output, so the message can be checked to begin with an
    // option; status 2 marks a refused command line.
    const ShellRun refused = runShell(program + " " + wrong + " 2>&1");
    EXPECT_EQ(refused.status, 2) << wrong;
    EXPECT_TRUE(refused.out.starts_with("vocabolo-export: --")) << wrong << ": " << refused.out;
  }
  // A time that is not a number is refused like a wrong option, not ignored, and the message must
  // name the variable.
  const ShellRun stamp =
      runShell("SOURCE_DATE_EPOCH=soon " + program + " --format=apkg --output=c.apkg 2>&1");
  EXPECT_EQ(stamp.status, 2);
  EXPECT_NE(stamp.out.find("SOURCE_DATE_EPOCH"), std::string::npos) << stamp.out;
}

}  // namespace
}  // namespace vocabolo::testing

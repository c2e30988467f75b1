// The list for Anki: its bytes, the deck names Anki could not take as they
// stand, and GUIDs that name the same entries from one export to the next
// while entries are added, changed and deleted on the screens.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/filing/filing_test_keys.h"
#include "tests/support/scenario.h"
#include "tests/support/test_dictionary.h"
#include "tests/wordlists/anki_model.h"
#include "tests/wordlists/word_list_fixture.h"
#include "wordlists/anki_export.h"
#include "wordlists/anki_guid.h"
#include "wordlists/html_text.h"

namespace vocabolo::testing {
namespace {

// The tags stand in a "#tags:" line and not in a column, because a tags column would replace the
// tags a note already has when the file is imported again. guidsOf skips the header by the length
// of this text, so it must match the export to the byte.
const char kHeader[] =
    "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n"
    "#tags:vocabolo\n";

ExportOptions ankiExport(const std::string& deck = "Vocabolo") {
  ExportOptions options = exportAs(ExportFormat::Anki);
  // The deck is part of what ankiGuid hashes, so a test that expects a GUID must give ankiGuid the
  // same name as here.
  options.anki.deck = deck;
  return options;
}

TEST(AnkiExport, WritesTheHeaderAndANoteAnEntry) {
  TempDir dir;
  // In code page 437: 0x8A e grave.
  TestDictionary().add({"coffee", "caff\x8A", "kahf-FEH", "A coffee & a <b>", "He said \"hi\"", "",
                        "", "", "kahf-FEH"});
  const ProgramRun run = exportList(ankiExport());
  ASSERT_EQ(run.status, 0) << run.err;
  // The entry is record 1. The Back cell has a line for the Italian word and one for each field
  // that is not empty, with its label; the sixth to eighth fields are empty and leave no line.
  // Signs are escaped for HTML first, then the cell is quoted and its quotes doubled, because the
  // second phrase holds quotes.
  EXPECT_EQ(run.out, std::string(kHeader) + ankiGuid("Vocabolo", 1, "coffee") +
                         "\tBasic (and reversed card)\tVocabolo\tcoffee\t"
                         "\"caffè<br>Sounds like: kahf-FEH<br>English phrase 1: A coffee &amp; a "
                         "&lt;b&gt;<br>English phrase 2: He said \"\"hi\"\"<br>Sounds like 2: "
                         "kahf-FEH\"\n");
}

TEST(AnkiExport, ANoteImportedAgainKeepsTheTagsTheUserGaveIt) {
  TempDir dir;
  TestDictionary dictionary;
  dictionary.add({"cat", "gatto"});
  const ProgramRun first = exportList(ankiExport());
  ASSERT_EQ(first.status, 0) << first.err;
  std::vector<anki::Note> collection = anki::imported(first.out);
  // The model takes the tags from the header line, so a new note starts with "vocabolo" alone.
  ASSERT_EQ(collection.size(), 1u);
  EXPECT_EQ(collection[0].tags, "vocabolo");
  collection[0].tags = "vocabolo animals";  // given in Anki's browser
  dictionary.add({"dog", "cane"});
  const ProgramRun second = exportList(ankiExport());
  ASSERT_EQ(second.status, 0) << second.err;
  // The cat's GUID must be the same in both exports for the model to find its note. Its tags are
  // then joined with the file's, each kept once: "vocabolo animals" and "vocabolo" give "vocabolo
  // animals". The dog has no match and is added with the file's tag.
  collection = anki::reimported(collection, second.out);
  ASSERT_EQ(collection.size(), 2u);
  EXPECT_EQ(collection[0].fields[0], "cat");
  EXPECT_EQ(collection[0].tags, "vocabolo animals");
  EXPECT_EQ(collection[1].fields[0], "dog");
  EXPECT_EQ(collection[1].tags, "vocabolo");
}

TEST(AnkiExport, TheDeckAndNoteTypeAsGivenQuotedWhereTheyNeedIt) {
  TempDir dir;
  TestDictionary().add({"cat", "gatto"});
  ExportOptions options = ankiExport("Italiano::Parole");
  options.anki.noteType = "Basic \"Italian\"";
  const ProgramRun run = exportList(options);
  ASSERT_EQ(run.status, 0) << run.err;
  // Only the note type holds quotes, so only its cell is quoted; the "::" between decks needs
  // nothing. The GUID is made from the whole deck name, parents included.
  EXPECT_EQ(run.out, std::string(kHeader) + ankiGuid("Italiano::Parole", 1, "cat") +
                         "\t\"Basic \"\"Italian\"\"\"\tItaliano::Parole\tcat\tgatto\n");
}

// One deck name and what is to be said of it. The name becomes part of the test's name, where
// GoogleTest takes letters, digits and underscores but no blanks.
struct DeckName {
  const char* name;
  std::string deck;
  const char* refusal;  // nullptr: taken
};

// GoogleTest finds this by the type of its argument and prints the case by name, not as the raw
// bytes of the struct.
void PrintTo(const DeckName& c, std::ostream* out) {
  *out << c.name;
}

const char kChanged[] =
    "has a part between \"::\" that is empty or begins or ends with a blank, which Anki would "
    "change";

const DeckName kDeckNames[] = {
    {"Plain", "Vocabolo", nullptr},
    {"ADeckWithinADeck", "Lingue::Italiano::Parole", nullptr},
    {"LettersAndSigns", "Città e paesi (2024)", nullptr},
    {"ANumberWithAWord", "2024 words", nullptr},
    {"Empty", "", "is empty"},
    {"ATab", "a\tb", "holds a control character"},
    {"AnEscape", "a\x1b[2Jb", "holds a control character"},
    {"NotUtf8", "caff\xE8", "is not UTF-8"},
    {"AQuote", "\"best\" words", "holds a quote, which Anki leaves out of deck names"},
    {"ANumber", "2024", "is a number, which Anki takes for the id of a deck"},
    {"ASignedNumber", "-17", "is a number, which Anki takes for the id of a deck"},
    {"ABlankAtTheEnd", "Vocabolo ", kChanged},
    {"ABlankAroundTheSeparator", "Lingue :: Italiano", kChanged},
    {"ANoBreakSpaceAtTheStart", "\u00A0Vocabolo", kChanged},
    {"AnEmptyPart", "Lingue::::Italiano", kChanged},
    {"ASeparatorAtTheEnd", "Lingue::", kChanged},
    {"AnAccentWrittenApart", "citta\u0300",
     "holds an accent written apart from its letter, which Anki would change"},
};

class AnkiDeckName : public ::testing::TestWithParam<DeckName> {};

TEST_P(AnkiDeckName, IsTakenOnlyAsAnkiWouldKeepIt) {
  const DeckName& c = GetParam();
  // No value means that the name is taken; otherwise the value is the reason, worded to follow the
  // name of what is refused.
  const std::optional<std::string> refusal = deckNameRefusal(c.deck);
  if (c.refusal == nullptr) {
    EXPECT_FALSE(refusal) << *refusal;
  } else {
    // A name taken by mistake shows up as "taken" against the expected reason, with no read of an
    // empty optional.
    EXPECT_EQ(refusal.value_or("taken"), c.refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(Anki, AnkiDeckName, ::testing::ValuesIn(kDeckNames),
                         [](const auto& test) { return std::string(test.param.name); });

// This goes through the built program and the shell, so it covers the reading of the options as
// well as the checks behind them.
TEST(AnkiExportProgram, TheDeckAndNoteTypeAreForAnkiAndANameAnkiWouldChangeIsRefused) {
  TempDir dir;
  TestDictionary().add({"cat", "gatto"});
  const std::string program = programPath("vocabolo-export");
  const ShellRun run =
      runShell(program + " --format=anki --deck=Italiano::Parole --notetype=Basic 2>&1");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\tBasic\tItaliano::Parole\tcat\tgatto\n"), std::string::npos) << run.out;
  // In turn: a deck that is a number, a deck with a part that begins with a blank (quoted for the
  // shell), an empty note type, and a deck without the Anki format. Each must end with status 2
  // and a message that begins with an option.
  for (const std::string& wrong :
       {std::string("--format=anki --deck=2024"), std::string("--format=anki '--deck=a:: b'"),
        std::string("--format=anki --notetype="), std::string("--deck=Italiano")}) {
    const ShellRun refused = runShell(program + " " + wrong + " 2>&1");
    EXPECT_EQ(refused.status, 2) << wrong;
    EXPECT_TRUE(refused.out.starts_with("vocabolo-export: --")) << wrong << ": " << refused.out;
  }
}

TEST(AnkiNoteTypeName, ANumberIsTakenForAnIdButNotAControlCharacter) {
  EXPECT_FALSE(noteTypeNameRefusal("Basic (and reversed card)"));
  // A deck of digits alone is refused, but a note type of digits is taken.
  EXPECT_FALSE(noteTypeNameRefusal("1651234567890"));
  EXPECT_EQ(noteTypeNameRefusal("").value_or(""), "is empty");
  EXPECT_EQ(noteTypeNameRefusal("a\nb").value_or(""), "holds a control character");
}

TEST(AnkiGuid, LettersAndDigitsAfterItsPrefixDifferentForEachPart) {
  const std::string guid = ankiGuid("Vocabolo", 1, "cat");
  // The prefix "vb" and 11 characters after it.
  EXPECT_EQ(guid.size(), 13u);
  EXPECT_TRUE(guid.starts_with("vb"));
  EXPECT_EQ(
      guid.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
      std::string::npos);
  EXPECT_EQ(ankiGuid("Vocabolo", 1, "cat"), guid);
  std::set<std::string> guids;
  // The same word under 32767 record numbers, the positive range of a 16-bit integer, must give as
  // many GUIDs; a single collision would leave the set smaller.
  for (int record = 1; record <= 32767; ++record) guids.insert(ankiGuid("Vocabolo", record, "cat"));
  EXPECT_EQ(guids.size(), 32767u);
  EXPECT_EQ(guids.count(ankiGuid("Vocabolo2", 1, "cat")), 0u);
  EXPECT_NE(ankiGuid("Vocabolo", 1, "cats"), guid);
  // The parts are kept apart: the same bytes cut elsewhere hash apart.
  EXPECT_NE(ankiGuidHash("ab", 1, "c"), ankiGuidHash("a", 1, "bc"));
  // Written one after the other without a boundary, both would read "a11c".
  EXPECT_NE(ankiGuidHash("a", 11, "c"), ankiGuidHash("a", 1, "1c"));
}

// The GUID of each note of an export, by its English and Italian words.
std::map<std::string, std::string> guidsOf(const ProgramRun& run) {
  EXPECT_EQ(run.status, 0) << run.err;
  std::map<std::string, std::string> guids;
  // The rows are split at bare tabs and line ends, with no regard for quotes. That is enough for
  // entries of an English and an Italian word alone, whose cells need no quoting.
  std::istringstream lines(run.out.substr(std::string(kHeader).size()));
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    std::string cell;
    while (std::getline(row, cell, '\t')) cells.push_back(cell);
    EXPECT_EQ(cells.size(), 5u) << line;
    // The check above only records the failure, so a row of another width must be skipped before
    // cells[3] and cells[4] are read.
    if (cells.size() != 5) continue;
    const std::string back = htmlToText(cells[4]);
    // The Italian word is the first line of the Back. Without a line end, find gives npos and
    // substr takes the whole text.
    const std::string pair = cells[3] + "|" + back.substr(0, back.find('\n'));
    // The map needs pairs that differ: a second note with the same two words would be dropped, so
    // it fails the test.
    EXPECT_TRUE(guids.emplace(pair, cells[0]).second) << pair;
  }
  return guids;
}

TEST(AnkiGuid, NamesTheSameEntryWhileOthersAreAddedChangedAndDeleted) {
  Scenario s;
  addEntries({{"cat", "gatto"}, {"dog", "cane"}, {"city", "citt\x85"}, {"city", "urbe"}});
  const std::map<std::string, std::string> before = guidsOf(exportList(ankiExport()));
  // Two entries share the English word "city", so the word alone cannot tell their GUIDs apart;
  // the record number must.
  ASSERT_EQ(before.size(), 4u);
  std::set<std::string> distinct;
  for (const auto& [pair, guid] : before) distinct.insert(guid);
  EXPECT_EQ(distinct.size(), 4u) << "equal English words have GUIDs of their own";

  // On the screens: an entry added, one deleted, one changed under its own
  // English word and one given another.
  s.type(addKeys({"fish", "pesce"}) + getKeys("dog") + "d\ry\r");
  s.type(getKeys("city") + "\r" + "c\r" + "\rmetropoli\r" + std::string(7, '\r'));
  s.type(getKeys("cat") + "c\r" + "kitten\r" + std::string(8, '\r'));
  s.keys().wait(1.0);
  s.run();
  const std::map<std::string, std::string> after = guidsOf(exportList(ankiExport()));
  // Four entries, one added and one deleted, make four again.
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after.at("city|città"), before.at("city|città"));
  // The GUID depends on deck, record and English word, not on the Italian one, so changing urbe to
  // metropoli keeps the note. Changing cat to kitten does not.
  EXPECT_EQ(after.at("city|metropoli"), before.at("city|urbe")) << "the note is updated";
  EXPECT_NE(after.at("kitten|gatto"), before.at("cat|gatto")) << "a new record, a new note";
  // The map from before still holds the deleted dog, so the new entry must not take over its GUID
  // either.
  for (const auto& [pair, guid] : before) EXPECT_NE(after.at("fish|pesce"), guid);

  // Another deck, other notes.
  const std::map<std::string, std::string> elsewhere = guidsOf(exportList(ankiExport("Other")));
  // Both exports hold the same pairs, so at finds each one; only the deck differs, and that alone
  // must change the GUID.
  for (const auto& [pair, guid] : after) EXPECT_NE(elsewhere.at(pair), guid) << pair;
}

}  // namespace
}  // namespace vocabolo::testing

// Anki's text files read back: each header combination that Anki's "Notes
// in Plain Text" writes, with HTML and without, quoted cells, a byte order
// mark and Windows line ends, decks made elsewhere; the round trip from an
// export for Anki through Anki and back; the notes refused with their line
// and column; and what a dry run says of the columns.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_dictionary.h"
#include "tests/wordlists/anki_model.h"
#include "tests/wordlists/word_list_fixture.h"

namespace vocabolo::testing {
namespace {

const char kAllTicked[] =
    "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n"
    "#tags column:6\n";
// The same columns with html false: entities and tags in the cells are then plain text, and the
// lines of a Back come joined by blanks.
const char kAllTickedPlain[] =
    "#separator:tab\n#html:false\n#guid column:1\n#notetype column:2\n#deck column:3\n"
    "#tags column:6\n";

// A file to import and what the dictionary must hold afterwards. A row is the entry's fields
// joined by '|' without the empty ones at the end, so "cat|gatto||the cat" has no third field.
struct AnkiFile {
  const char* name;
  std::string file;
  std::vector<std::string> rows;  // as exported, in file order
};

void PrintTo(const AnkiFile& c, std::ostream* out) {
  *out << c.name;
}

// Some cases turn on one detail. The quoted "#1 word" is a cell and not a header line. In the deck
// made elsewhere, the sound and the picture leave no text, "f." has no label and takes the fourth
// field, and the sentence of the next column takes the fifth. The padded file has an empty sixth
// column for its first note, which adds nothing. The last file asks for things the import does not
// do, and is imported all the same.
const AnkiFile kFiles[] = {
    {"EveryBoxTickedWithHtml",
     std::string(kAllTicked) +
         "vbA1\tBasic (and reversed card)\tVocabolo\tcoffee\tcaff&egrave;<br>Sounds like: "
         "kahf-FEH<br>Italian phrase 1: Un caff&egrave;, per favore.\tvocabolo\n"
         "vbA2\tBasic (and reversed card)\tVocabolo\tcat\tgatto\tvocabolo verbs\n",
     {"coffee|caffè|kahf-FEH|||Un caffè, per favore.", "cat|gatto"}},
    {"EveryBoxTickedWithoutHtml",
     std::string(kAllTickedPlain) +
         "vbA1\tBasic (and reversed card)\tVocabolo\tcoffee\tcaffè Sounds like: kahf-FEH Italian "
         "phrase 1: Un caffè, per favore.\tvocabolo\n"
         "vbA2\tBasic\tVocabolo\ta <b> & c\tgatto &amp; cane\t\n",
     {"coffee|caffè|kahf-FEH|||Un caffè, per favore.", "a <b> & c|gatto &amp; cane"}},
    {"NoGuid",
     "#separator:tab\n#html:true\n#notetype column:1\n#deck column:2\n#tags column:5\n"
     "Basic\tDefault\tcat\tgatto\t\n",
     {"cat|gatto"}},
    {"NoNoteTypeNorDeck",
     "#separator:tab\n#html:true\n#guid column:1\n#tags column:4\nvbA1\tcat\tgatto\tx y\n",
     {"cat|gatto"}},
    {"OnlyTheFields",
     "#separator:tab\n#html:true\ncat\t<div>gatto</div><div>the cat</div>\n",
     {"cat|gatto||the cat"}},
    {"FieldsPaddedToTheWidestNoteType",
     "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n"
     "#tags column:7\n"
     "vbA1\tBasic\tVocabolo\tcat\tgatto\t\tvocabolo\n"
     "vbA2\tThree fields\tVocabolo\tdog\tcane\tIl cane abbaia.\t\n",
     {"cat|gatto", "dog|cane||Il cane abbaia."}},
    {"QuotedCells",
     std::string(kAllTicked) +
         "vbA1\t\"Basic \"\"mine\"\"\"\tVocabolo\t\"#1 word\"\t\"gatto\nthe \"\"cat\"\"\"\t\n",
     {"#1 word|gatto||the \"cat\""}},
    {"AByteOrderMarkAndWindowsLineEnds",
     "\xEF\xBB\xBF#separator:tab\r\n#html:true\r\n#guid column:1\r\n#tags column:4\r\n"
     "vbA1\tcat\tgatto<br>Sounds like: GAHT-toh\t\r\nvbA2\tdog\tcane\t\r\n",
     {"cat|gatto|GAHT-toh", "dog|cane"}},
    {"ADeckMadeElsewhere",
     "#separator:tab\n#html:true\n#tags column:4\n"
     "<b>the house</b>\tla&nbsp;casa [sound:casa.mp3]<br><i>f.</i>\t"
     "\"<img src=\"\"casa.jpg\"\">La casa &egrave; grande.\"\tleech\n",
     {"the house|la casa||f.|La casa è grande."}},
    {"LabelsFrontAndBack",
     "#separator:comma\n#html:false\n#columns:Back,Front\ngatto,cat\n",
     {"cat|gatto"}},
    {"HeaderLinesThatAskForWhatVocaboloDoesNotDo",
     "#separator:tab\n#html:false\n#tags:italian\n#notetype:Basic\n#deck:Italiano\n"
     "#if matches:update current\n#match scope:notetype\ncat\tgatto\n",
     {"cat|gatto"}},
};

class AnkiFileRead : public ::testing::TestWithParam<AnkiFile> {};

TEST_P(AnkiFileRead, GivesTheFieldsOfItsNotes) {
  const AnkiFile& c = GetParam();
  TempDir dir;
  ImportOptions options;
  options.inputName = "deck.txt";
  const ProgramRun run = importList(c.file, options);
  ASSERT_EQ(run.status, 0) << run.err;
  // The result is read back by exporting the dictionary as tsv. File order is the order in which
  // the entries were added, so the rows can be compared one by one with those of the file.
  EXPECT_EQ(exportedRows(exportAs(ExportFormat::Tsv, ExportOrder::File)), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Anki, AnkiFileRead, ::testing::ValuesIn(kFiles),
                         [](const auto& test) { return std::string(test.param.name); });

// A dictionary whose every field the round trip must bring back, blanks,
// quotes, signs HTML escapes and a label's words in a phrase included.
const std::vector<EntryTexts> kDictionary = {
    {"coffee", "caff\x8A", "kahf-FEH", "A coffee, please.", "He said \"hi\"",
     "Un caff\x8A, per favore.", "", "", "kahf-FEH"},
    {"city", "citt\x85", "", "", "", "", "", "cheet-TAH"},
    {"city", "urbe"},
    {"less", "meno", "", "a < b & c > d", "", "", "Sounds like: x"},
    {"  blanks", "", "", "  two", "", "E' vero"},
};

// The nine fields of every entry, by English word, as a tsv export has them.
std::vector<std::string> fieldsOfTheDictionary() {
  // File order keeps the two "city" entries in a fixed place, so a comparison by position also
  // shows whether they changed places.
  return exportedRows(exportAs(ExportFormat::Tsv, ExportOrder::File));
}

TEST(AnkiRoundTrip, ThroughAnkiWithHtmlTheSameNineFieldsComeBack) {
  TempDir dir;
  // These two outlive the block below: the fields to compare with and the file for Anki are all
  // that passes from the first folder to the later ones.
  std::vector<std::string> before;
  std::string forAnki;
  {
    // The folder and its dictionary end with this block, before an import begins in another
    // folder.
    InFolder a("a");
    TestDictionary dictionary;
    for (const EntryTexts& entry : kDictionary) dictionary.add(entry);
    before = fieldsOfTheDictionary();
    ExportOptions options = exportAs(ExportFormat::Anki, ExportOrder::File);
    const ProgramRun run = exportList(options);
    ASSERT_EQ(run.status, 0) << run.err;
    forAnki = run.out;
  }
  // Two columns are Front and Back alone. Five stand for a collection with a wider note type: each
  // note gets three empty cells more, and the tags column moves from 6 to 9. Neither may change
  // what comes back.
  for (const std::size_t fieldColumns : {2, 5}) {
    // Each pass has a folder of its own, b2 and b5, so the second import does not add to the
    // entries of the first.
    InFolder b("b" + std::to_string(fieldColumns));
    // With HTML the model writes the fields as they stand, so the <br> between the lines, the
    // escaped signs and the blanks at the ends all survive. That is why this test can use the
    // whole dictionary.
    const std::string fromAnki = anki::exported(anki::imported(forAnki), true, fieldColumns);
    ImportOptions options;
    options.inputName = "deck.txt";
    const ProgramRun run = importList(fromAnki, options);
    ASSERT_EQ(run.status, 0) << run.err << fromAnki;
    EXPECT_EQ(fieldsOfTheDictionary(), before) << fromAnki;
  }
}

TEST(AnkiRoundTrip, WithoutHtmlTheJoinedLinesAreCutAtTheirLabels) {
  TempDir dir;
  std::vector<std::string> before;
  std::string forAnki;
  {
    InFolder a("a");
    TestDictionary dictionary;
    // Anki trims the ends of each field, and a label's words in a phrase
    // would be taken for a label: those entries are left out here.
    for (std::size_t i = 0; i < 3; ++i) dictionary.add(kDictionary[i]);
    // The fourth entry again, without the phrase that holds a label's words. Its signs matter
    // here: they leave the export as entities, and the model strips tags before it decodes them,
    // so "< b & c >" is not lost as a tag.
    dictionary.add({"less", "meno", "", "a < b & c > d"});
    before = fieldsOfTheDictionary();
    const ProgramRun run = exportList(exportAs(ExportFormat::Anki, ExportOrder::File));
    ASSERT_EQ(run.status, 0) << run.err;
    forAnki = run.out;
  }
  InFolder b("b");
  // Without HTML each <br> becomes a blank, so a Back such as "caffè Sounds like: kahf-FEH" is one
  // line, and the import has only the labels to cut it by.
  const std::string fromAnki = anki::exported(anki::imported(forAnki), false);
  ImportOptions options;
  options.inputName = "deck.txt";
  const ProgramRun run = importList(fromAnki, options);
  ASSERT_EQ(run.status, 0) << run.err << fromAnki;
  EXPECT_EQ(fieldsOfTheDictionary(), before) << fromAnki;
}

// A file that must be refused and the exact lines that say why. Each line of faults ends with
// '\n', because the test counts the faults by their line ends.
struct BadNote {
  const char* name;
  std::string file;
  std::string faults;
};

void PrintTo(const BadNote& c, std::ostream* out) {
  *out << c.name;
}

// The longest case is one character over the limit: 21 against the 20 of the field. Line numbers
// count the header, so the note after its six lines is 7 and the next is 8. A Front of "<br>"
// alone has no text and counts as blank, and "&euro;" is decoded before the character is looked up
// in the code page. In the last file the two faults are those of the header; its row adds none.
const BadNote kBadNotes[] = {
    {"AFieldLongerThanItsField",
     std::string(kAllTicked) +
         "g\tBasic\tVocabolo\tcat\tgatto<br>Sounds like: " + std::string(21, 'x') + "\t\n",
     "deck.txt:7: column 5 (Sounds like): 21 characters, more than the 20 of the field\n"},
    {"JoinedLabelsOutOfOrder",
     std::string(kAllTickedPlain) + "g\tBasic\tVocabolo\tcat\tgatto\t\n" +
         "g\tBasic\tVocabolo\tdog\tcane Italian phrase 1: x English phrase 1: y\t\n",
     "deck.txt:8: column 5: \"English phrase 1:\" stands after \"Italian phrase 1:\", so where "
     "its lines were joined is not sure (is a label part of the text?); export the notes from "
     "Anki with HTML to bring them back whole\n"},
    {"AFrontOfTwoLines", std::string(kAllTicked) + "g\tBasic\tVocabolo\tcat<br>dog\tgatto\t\n",
     "deck.txt:7: column 4 (English): a line end inside the cell\n"},
    {"AnEmptyFront", std::string(kAllTicked) + "g\tBasic\tVocabolo\t<br>\tgatto\t\n",
     "deck.txt:7: column 4 (English): the English word is blank\n"},
    {"ACharacterNotInTheCodePage", std::string(kAllTicked) + "g\tBasic\tVocabolo\teuro\t&euro;\t\n",
     "deck.txt:7: column 5 (Italian): the character \"€\" (U+20AC) has no place in code page "
     "437\n"},
    {"HeaderValuesNotTaken", "#separator:tab\n#html:maybe\n#guid column:one\ncat\tgatto\n",
     "deck.txt:2: #html: \"maybe\" is neither true nor false\n"
     "deck.txt:3: #guid column: \"one\" is not the number of a column\n"},
};

class AnkiNoteRefused : public ::testing::TestWithParam<BadNote> {};

TEST_P(AnkiNoteRefused, NamesTheLineTheColumnAndWhy) {
  const BadNote& c = GetParam();
  TempDir dir;
  ImportOptions options;
  options.inputName = "deck.txt";
  const ProgramRun run = importList(c.file, options);
  // The status is checked without stopping, so the messages are compared as well when it is wrong.
  EXPECT_EQ(run.status, 1);
  const int count = static_cast<int>(std::count(c.faults.begin(), c.faults.end(), '\n'));
  // The whole of the error output must match: the faults in file order, then the total with
  // "fault" or "faults" by the count. One faulty note is enough to keep out the others, as in the
  // file whose first note is good.
  EXPECT_EQ(run.err, c.faults + "vocabolo-import: " + std::to_string(count) +
                         (count == 1 ? " fault" : " faults") +
                         " in deck.txt; nothing was added.\n");
}

INSTANTIATE_TEST_SUITE_P(Anki, AnkiNoteRefused, ::testing::ValuesIn(kBadNotes),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(AnkiDryRun, SaysHowTheColumnsAreTakenAndWhatIsNotDone) {
  TempDir dir;
  ImportOptions options;
  options.inputName = "deck.txt";
  options.dryRun = true;
  // The extra header line follows the six of kAllTicked, before the first note. It asks for
  // something the import does not do, which is said in the output but is no fault, so the status
  // stays 0.
  const ProgramRun run = importList(
      std::string(kAllTicked) + "#if matches:keep current\ng\tBasic\tVocabolo\tcat\tgatto\tv\n",
      options);
  ASSERT_EQ(run.status, 0) << run.err;
  // The order is fixed: how the columns are taken, what is not done, then the count in the
  // conditional, since a dry run writes nothing.
  EXPECT_EQ(run.out,
            "Columns: column 4 → English, column 5 → Italian and the lines below it by their "
            "labels; GUID, note type, deck and tags columns left out.\n"
            "#if matches: keep current: vocabolo-import changes no entry that is there already; "
            "it adds every row, or with --skip-existing leaves out those whose English and "
            "Italian words are there.\n"
            "Would add 1 entry. Nothing was written (dry run).\n");
}

}  // namespace
}  // namespace vocabolo::testing

// Word lists in and out: the bytes of each format, a round trip through
// each, the three orders, how a list's columns are read, --skip-existing and
// --dry-run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_dictionary.h"
#include "tests/wordlists/word_list_fixture.h"

namespace vocabolo::testing {
namespace {

// In code page 437: 0x85 a grave, 0x8A e grave, 0x82 e acute, 0x97 u grave.
const std::vector<EntryTexts> kDictionary = {
    {"coffee", "caff\x8A", "kahf-FEH", "A coffee, please.", "He said \"hi\"",
     "Un caff\x8A, per favore.", "", "", "kahf-FEH"},
    {"city", "citt\x85", "cheet-TAH", "The city; the town", "", "La citt\x85 \x8A grande."},
    {"because", "perch\x82"},
    {"coffee", "espresso", "", "", "", "", "", "\"quoted\" at the start"},
    {" more", "pi\x97", "", "a key with a blank before it"},
    // Anki takes a row that begins with '#' for a comment, and a reader for
    // a header line when it comes first: here it does, in English order.
    {"#note:x", "nota"},
};

// These are the nine columns in the order in which kDictionary fills an EntryTexts. The Tsv case
// below starts with this row, while the Csv case spells out the same names between commas.
const char kHeaderRow[] =
    "English\tItalian\tSounds like\tEnglish phrase 1\tEnglish phrase 2\tItalian phrase 1\t"
    "Italian phrase 2\tSounds like 1\tSounds like 2\n";

struct FormatCase {
  const char* name;
  ExportFormat format;
  const char* fileName;  // what the import is told the list is called
  // The dictionary holds code page 437 bytes and the export gives UTF-8, so the byte 0x8A in
  // "caff\x8A" is expected here as "è".
  std::string expected;  // the export of the first entry alone
};

// GoogleTest finds this overload through the namespace of FormatCase, so it must stay beside the
// type. A failing case is then shown by its name instead of a dump of the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << c.name;
}

// The two cases differ in quoting and in line ends. Csv quotes a cell that holds a comma or a
// quote and doubles the inner quotes, so He said "hi" becomes "He said ""hi""", and its rows end
// in CR LF. Tsv writes both phrases bare and ends its rows in LF. Empty fields keep their
// separators, which is why three stand in a row before the last "kahf-FEH".
const FormatCase kFormats[] = {
    {"Tsv", ExportFormat::Tsv, "words.tsv",
     std::string(kHeaderRow) +
         "coffee\tcaffè\tkahf-FEH\tA coffee, please.\tHe said \"hi\"\tUn caffè, per favore.\t\t\t"
         "kahf-FEH\n"},
    {"Csv", ExportFormat::Csv, "words.csv",
     "English,Italian,Sounds like,English phrase 1,English phrase 2,Italian phrase 1,"
     "Italian phrase 2,Sounds like 1,Sounds like 2\r\n"
     "coffee,caffè,kahf-FEH,\"A coffee, please.\",\"He said \"\"hi\"\"\",\"Un caffè, per "
     "favore.\",,,kahf-FEH\r\n"},
};

class EachFormat : public ::testing::TestWithParam<FormatCase> {
 protected:
  TempDir dir;
};

TEST_P(EachFormat, WritesTheListAsTheFormatHasIt) {
  const FormatCase& c = GetParam();
  // The temporary dictionary is gone at the end of this statement, before the export opens the
  // files. One entry is enough to give the header and a single row.
  TestDictionary().add(kDictionary.front());
  const ProgramRun run = exportList(exportAs(c.format));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, c.expected);
}

// Exports from folder a, imports that text into the empty folder b and exports again. The first
// export is the measure for the second, while the test above pins what an export has to look like.
TEST_P(EachFormat, ARoundTripGivesTheSameBytes) {
  const FormatCase& c = GetParam();
  // Declared outside the block because the text has to outlive the stay in folder a.
  ProgramRun first;
  {
    InFolder a("a");
    TestDictionary dictionary;
    for (const EntryTexts& entry : kDictionary) dictionary.add(entry);
    first = exportList(exportAs(c.format));
    ASSERT_EQ(first.status, 0) << first.err;
  }
  InFolder b("b");
  ImportOptions options;
  // The name is given but no format is set, so the import has to settle the format by itself for
  // both cases.
  options.inputName = c.fileName;
  const ProgramRun imported = importList(first.out, options);
  ASSERT_EQ(imported.status, 0) << imported.err;
  // Six is the size of kDictionary. The header row is therefore not taken for an entry, the
  // "#note:x" row is not dropped as a comment, and both "coffee" entries count because
  // skipExisting is off.
  EXPECT_EQ(imported.out, "Added 6 entries.\n");
  expectWhole();
  const ProgramRun second = exportList(exportAs(c.format));
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, first.out);
}

// GoogleTest builds each test's name from this text and accepts letters, digits and underscores
// there, so the names in the table must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(WordLists, EachFormat, ::testing::ValuesIn(kFormats),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(WordListExport, EveryCodeGoesOutAsACharacterTheImportTakesBackOrAsABlank) {
  TempDir dir;
  ProgramRun first;
  {
    InFolder a("a");
    TestDictionary dictionary;
    // The code stands between "a" and "b" because the import drops blanks at the end of a cell: a
    // code written as a blank has to survive the way back. Each key is different, and code n lands
    // in record n + 1, so code 0 is record 1.
    for (int code = 0; code < 256; ++code) {
      // Adding a char appends even the zero byte, whereas a C string literal with that byte would
      // end there.
      dictionary.add({"code " + std::to_string(code), std::string("a") + char(code) + "b"});
    }
    first = exportList(exportAs(ExportFormat::Tsv, ExportOrder::File));
    // Control codes are reported but do not make the export fail.
    ASSERT_EQ(first.status, 0) << first.err;
  }
  // The codes 0-31 and 127 become blanks, each record named.
  const std::string named =
      "vocabolo-export: entry record 1 (\"code 0\") holds the control code "
      "0x00, written as a blank\n";
  EXPECT_TRUE(first.err.starts_with(named)) << first.err;
  // The codes 0-31 and 127 are 33 in all. With 13 summed up in the last line, 20 records have been
  // named one by one before it.
  EXPECT_TRUE(
      first.err.ends_with("vocabolo-export: 13 more records hold control codes, written "
                          "as blanks\n"))
      << first.err;
  // The line feed in front and the tab behind hold the match to one whole key, so "code 10" cannot
  // pass for "code 1".
  EXPECT_NE(first.out.find("\ncode 1\ta b\t"), std::string::npos);
  // Code 130 is 0x82, the e acute of code page 437, and comes out as U+00E9.
  EXPECT_NE(first.out.find("\ncode 130\ta\u00e9b\t"), std::string::npos);

  InFolder b("b");
  const ProgramRun imported = importList(first.out);
  ASSERT_EQ(imported.status, 0) << imported.err;
  const ProgramRun second = exportList(exportAs(ExportFormat::Tsv, ExportOrder::File));
  EXPECT_EQ(second.out, first.out);
  // The blanks were stored as blanks in folder b, so the second export finds no control code to
  // report.
  EXPECT_EQ(second.err, "");
}

TEST(WordListOrder, FileOrderGivesTheListBackInItsOwnOrder) {
  TempDir dir;
  // The rows are in neither alphabetical order, and "apple" comes twice, so each of the three
  // orders gives a different result.
  ASSERT_EQ(importList("pear\tpera\napple\tmela\nfig\tfico\napple\tpomo\n").status, 0);
  EXPECT_EQ(exportedRows(exportAs(ExportFormat::Tsv, ExportOrder::File)),
            (std::vector<std::string>{"pear|pera", "apple|mela", "fig|fico", "apple|pomo"}));
  // Equal keys in the order Get steps through them: the list's.
  EXPECT_EQ(exportedRows(exportAs(ExportFormat::Tsv, ExportOrder::English)),
            (std::vector<std::string>{"apple|mela", "apple|pomo", "fig|fico", "pear|pera"}));
  // Sorted by the second word: fico, mela, pera, pomo.
  EXPECT_EQ(exportedRows(exportAs(ExportFormat::Tsv, ExportOrder::Italian)),
            (std::vector<std::string>{"fig|fico", "apple|mela", "pear|pera", "apple|pomo"}));
}

// By its byte value, 0x85 for a grave, "città" would come after "cittadino". With the accent set
// aside, it sorts before it, since "citta" is the shorter word. Where the letters are otherwise
// equal the plain word comes first, although the list gives "perché" before "perche".
TEST(WordListOrder, ItalianOrderPutsAnAccentedLetterWithItsBase) {
  TempDir dir;
  ASSERT_EQ(importList("citizen\tcittadino\ntown\tcitt\u00e0\nwhy\tperch\u00e9\n"
                       "city\tcitta\nbecause\tperche\n")
                .status,
            0);
  EXPECT_EQ(exportedRows(exportAs(ExportFormat::Tsv, ExportOrder::Italian)),
            (std::vector<std::string>{"city|citta", "town|citt\u00e0", "citizen|cittadino",
                                      "because|perche", "why|perch\u00e9"}));
}

struct ReadCase {
  const char* name;
  const char* fileName;
  std::string list;
  // The fields of a row are joined by '|', and empty ones at the end are left out. In
  // "cat|gatto||||||KAT" the last text is the eighth field, Sounds like 1.
  std::vector<std::string> rows;  // as exported, in file order
};

void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.name;
}

// Each case isolates one rule of reading. In the byte order mark case the three leading bytes do
// not become part of "English", the empty line gives no entry, and the last row counts without a
// line end. In the Semicolon case the quotes keep "gatto; micio" in one cell. In the composed case
// a letter followed by a combining mark, such as "a" and U+0300, becomes the one character the
// code page can hold. A row with fewer cells than columns leaves the remaining fields empty.
const ReadCase kReadCases[] = {
    {"NoHeaderRowIsTheTableOrder",
     "w.txt",
     "cat\tgatto\tKAT\tthe cat\n",
     {"cat|gatto|KAT|the cat"}},
    {"NamedColumnsInAnyOrderAndCase",
     "w.csv",
     "italian, ENGLISH ,Pronunciation 1\ngatto,cat,KAT\n",
     {"cat|gatto||||||KAT"}},
    {"AFewerCellsThanColumns", "w.txt", "English\tItalian\tSounds like\ncat\n", {"cat"}},
    {"AnkiLinesPickTheSeparator",
     "deck.txt",
     "#separator:Semicolon\n#html:false\n#notetype:Basic\ncat;\"gatto; micio\"\ndog;cane\n",
     {"cat|gatto; micio", "dog|cane"}},
    {"ByteOrderMarkAndWindowsLineEnds",
     "w.txt",
     "\xEF\xBB\xBF"
     "English\tItalian\r\ncat\tgatto\r\n\r\ndog\tcane",
     {"cat|gatto", "dog|cane"}},
    {"QuotesInCsv", "w.csv", "cat,\"il \"\"gatto\"\"\"\n", {"cat|il \"gatto\""}},
    {"AQuoteInTsvIsACharacter", "w.txt", "\"cat\"\t\"gatto\n", {"\"cat\"|\"gatto"}},
    {"LeadingBlanksKeptTrailingDropped", "w.txt", "  cat  \tgatto   \n", {"  cat|gatto"}},
    {"LettersBeyondAscii", "w.txt", "more\tpiù\tæ ½ ß\n", {"more|più|æ ½ ß"}},
    {"AccentsWrittenApartComposed",
     "w.txt",
     "city\tcitta\u0300\tn\u0303a\u0308\n",
     {"city|città|ñä"}},
    {"CsvEndingInACarriageReturn", "w.csv", "English,Italian\r\ncat,gatto\r", {"cat|gatto"}},
    // Without --format the rows tell the format, whatever the name says.
    {"CommasInAFileNotNamedCsv",
     "w.txt",
     "cat,gatto\ndog,\"cane, il\"\n",
     {"cat|gatto", "dog|cane, il"}},
    {"TabsInAFileNamedCsv", "w.csv", "cat\tgatto\ndog\n", {"cat|gatto", "dog"}},
    {"ARowOfNamesBetweenCommas", "w.txt", "Italian,English\ngatto,cat\n", {"cat|gatto"}},
    {"TabsWithCommasInThePhrases",
     "w.txt",
     "cat\tgatto\tthe cat, the dog\ndog\tcane\ta dog, a cat\n",
     {"cat|gatto|the cat, the dog", "dog|cane|a dog, a cat"}},
    {"OneColumn", "w.txt", "cat\ndog\n", {"cat", "dog"}},
    {"OneColumnOfQuotedCellsInAFileNamedCsv", "w.csv", "\"cat\"\n\"dog\"\n", {"cat", "dog"}},
    // Anki's header lines: only at the top, only with Anki's keys, in any
    // case and with blanks; no row of column names after them.
    {"AFirstRowOfHashAndColonIsARow", "w.txt", "#note:x\tnota\n", {"#note:x|nota"}},
    {"ARowOfHashAndColonAfterAnkisLines",
     "deck.txt",
     "#separator:tab\n#html:false\n#note:x\tnota\n#deck:y\tz\n",
     {"#note:x|nota", "#deck:y|z"}},
    {"AnkisKeysInAnyCaseAndWithBlanks",
     "deck.txt",
     "# Separator : Pipe\n#Deck:Words\ncat|gatto\n",
     {"cat|gatto"}},
    {"AnkisSeparatorSavedAsARow", "deck.txt", "#separator:tab\t\t\ncat\tgatto\n", {"cat|gatto"}},
    {"NamesAfterAnkisLinesAreAnEntry",
     "deck.txt",
     "#separator:tab\nEnglish\tItalian\n",
     {"English|Italian"}},
};

class ReadingAList : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingAList, FillsTheFields) {
  const ReadCase& c = GetParam();
  TempDir dir;
  ImportOptions options;
  options.inputName = c.fileName;
  const ProgramRun run = importList(c.list, options);
  ASSERT_EQ(run.status, 0) << run.err;
  // File order is asked for so that the rows can be compared in the order the list gave them.
  EXPECT_EQ(exportedRows(exportAs(ExportFormat::Tsv, ExportOrder::File)), c.rows);
}

INSTANTIATE_TEST_SUITE_P(WordLists, ReadingAList, ::testing::ValuesIn(kReadCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(WordListReading, PiecesOfAnySizeReadAlike) {
  TempDir dir;
  const std::string list = "English,Italian\n\"a\nb\",x\ncat,\"gatto, micio\"\n";
  PosixFileSystem files;
  // With one byte at a time a boundary falls at every place in the list, and the other sizes move
  // it about: inside a quoted cell, between a quote and its comma, or at a line end.
  for (const std::size_t piece : {1, 2, 3, 7}) {
    std::ostringstream out, err;
    ImportOptions options;
    options.inputName = "w.csv";
    options.dryRun = true;
    // The line end inside the first row's cell is refused, on the row's own line.
    EXPECT_EQ(runImport(options, textSource(list, piece), files, out, err), 1);
    EXPECT_EQ(err.str(),
              "w.csv:2: column English: a line end inside the cell\n"
              "vocabolo-import: 1 fault in w.csv; nothing was added.\n")
        << "pieces of " << piece;
  }
}

TEST(WordListImport, SkipExistingLeavesOutPairsAlreadyThereOrEarlier) {
  TempDir dir;
  TestDictionary().add({"cat", "gatto"});
  ImportOptions options;
  options.skipExisting = true;
  // A pair is the English and the Italian word together. "cat, gatto" is in the dictionary and the
  // second "dog, cane" repeats an earlier row, so two are skipped. "cat, micio" shares just its
  // key and is added. The third column plays no part in the comparison.
  const ProgramRun run =
      importList("cat\tgatto\tagain\ncat\tmicio\ndog\tcane\ndog\tcane\tonce more\n", options);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Added 2 entries; skipped 2 already present.\n");
  // The first row has no "again" behind it: the entry already there keeps its fields and does not
  // take those of the skipped row.
  EXPECT_EQ(exportedRows(exportAs(ExportFormat::Tsv, ExportOrder::File)),
            (std::vector<std::string>{"cat|gatto", "cat|micio", "dog|cane"}));

  // Without it every row is added, equal keys and all, and those already
  // there are counted.
  EXPECT_EQ(importList("cat\tgatto\n").out,
            "Added 1 entry; 1 has the English and Italian words of an entry already there "
            "(--skip-existing leaves such rows out).\n");
  EXPECT_EQ(exportedRows().size(), 4u);
}

TEST(WordListImport, ASecondImportOfTheSameListSaysItAddsTheEntriesAgain) {
  TempDir dir;
  const std::string list = "cat\tgatto\ndog\tcane\ncat\tmicio\n";
  ASSERT_EQ(importList(list).out, "Added 3 entries.\n");
  ImportOptions options;
  options.dryRun = true;
  // The dry run counts all four rows, and the three it finds in the dictionary include both "cat"
  // pairs.
  EXPECT_EQ(importList(list + "fish\tpesce\n", options).out,
            "Would add 4 entries; 3 have the English and Italian words of entries already there "
            "(--skip-existing leaves such rows out). Nothing was written (dry run).\n");
  EXPECT_EQ(importList(list).out,
            "Added 3 entries; 3 have the English and Italian words of entries already there "
            "(--skip-existing leaves such rows out).\n");
  // Three entries from each real import. Had the dry run written its four as well, there would be
  // ten.
  EXPECT_EQ(exportedRows().size(), 6u);
}

// A FIFO reads as empty until its writer comes: the program waits for it,
// and then for the list as it comes, to the writer's end.
TEST(WordListImport, AFifoIsReadFromItsWriterToItsEnd) {
  TempDir dir;
  ASSERT_EQ(::mkfifo("list.fifo", 0600), 0);
  // The writer needs a thread of its own because runShell below waits for the program to end, and
  // the program waits for the writer.
  std::thread writer([] {
    // Gives the program time to start and meet the FIFO while nobody is writing to it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Open once the program has it open, never waiting for a reader that
    // has gone: ten seconds at most.
    int fd = -1;
    // A non-blocking open for writing fails as long as no reader has the FIFO open, hence the
    // repeated tries: 100 of them, 100 milliseconds apart. A blocking open would hang here, and
    // then in the join, if the program ended early.
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
      fd = ::open("list.fifo", O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_GE(fd, 0);
    ::fcntl(fd, F_SETFL, 0);
    // The flags have been cleared, so the writes block as usual. The row is 3 + 1 + 5 + 1 = 10
    // bytes.
    EXPECT_EQ(::write(fd, "cat\tgatto\n", 10), 10);
    // The pause leaves the FIFO empty but still open, which the program must not take for the end
    // of the list. The end is the close after the second row.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(::write(fd, "dog\tcane\n", 9), 9);
    ::close(fd);
  });
  const ShellRun run =
      runShell(programPath("vocabolo-import") + " list.fifo " + dir.path().string() + " 2>&1");
  // A thread that is still joinable when it is destroyed terminates the whole program, so the join
  // comes before anything else.
  writer.join();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Added 2 entries.\n");
  EXPECT_EQ(exportedRows(), (std::vector<std::string>{"cat|gatto", "dog|cane"}));
}

TEST(WordListImport, ACommaSeparatedListOnStandardInputWithoutFormat) {
  TempDir dir;
  // The doubled backslashes leave "\n" for printf to turn into line ends. "-" stands for standard
  // input, which has no file name to hint at a format, so the commas have to tell it.
  const ShellRun run = runShell("printf 'cat,gatto\\ndog,cane\\n' | " +
                                programPath("vocabolo-import") + " - " + dir.path().string());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Added 2 entries.\n");
  EXPECT_EQ(exportedRows(), (std::vector<std::string>{"cat|gatto", "dog|cane"}));
}

TEST(WordListImport, ADryRunSaysWhatItWouldAddAndWritesNothing) {
  TempDir dir;
  ImportOptions options;
  options.dryRun = true;
  const ProgramRun empty = importList("cat\tgatto\ndog\tcane\n", options);
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.out, "Would add 2 entries. Nothing was written (dry run).\n");
  // A dry run in an empty folder does not even create the index file.
  EXPECT_FALSE(dir.exists(kIndexFileName));

  TestDictionary().add({"cat", "gatto"});
  const std::string before = dictionaryBytes();
  // dryRun is still set from above, so the two options are tested together here.
  options.skipExisting = true;
  const ProgramRun run = importList("cat\tgatto\ndog\tcane\n", options);
  EXPECT_EQ(run.out,
            "Would add 1 entry; would skip 1 already present. Nothing was written (dry run).\n");
  // Comparing the bytes also catches a change that would leave the exported rows the same.
  EXPECT_EQ(dictionaryBytes(), before);
}

}  // namespace
}  // namespace vocabolo::testing

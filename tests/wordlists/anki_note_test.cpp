// An entry as an Anki note's Front and Back, and a note's fields read back
// into an entry: by the lines of HTML, by the labels of lines that Anki
// joined, and the notes that cannot be read without a guess.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "wordlists/anki_note.h"

namespace vocabolo {
namespace {

// All nine fields in the dictionary's order; the empty ones show which lines ankiBackText leaves
// out.
const ListCells kCoffee = {
    "coffee", "caffè", "kahf-FEH", "A coffee, please.", "", "Un caffè, per favore.",
    "",       "",      "kahf-FEH"};

TEST(AnkiBack, TheItalianWordThenTheFieldsThatHoldTextUnderTheirLabels) {
  // Only the five fields after the English word that hold text have a line. The Italian word has
  // no label, as it is known by being first.
  EXPECT_EQ(ankiBackText(kCoffee),
            "caffè\nSounds like: kahf-FEH\nEnglish phrase 1: A coffee, please.\n"
            "Italian phrase 1: Un caffè, per favore.\nSounds like 2: kahf-FEH");
  // No line end follows the last line.
  EXPECT_EQ(ankiBackText({"cat", "gatto"}), "gatto");
  // The Italian word keeps its line even when it is empty, so the back begins with a line end.
  EXPECT_EQ(ankiBackText({"cat", "", "", "", "", "", "", "", "x"}), "\nSounds like 2: x");
}

// A note and the fields it must give; fields that a case leaves off at the end are expected to be
// empty.
struct NoteCase {
  const char* name;
  // The texts are plain here: entries reach entryOfNote with their HTML already turned into lines.
  std::vector<std::string> note;  // Front, Back, more fields
  bool joined;                    // written without HTML
  std::vector<std::string> fields;
};

// GoogleTest calls this to print a case, which then appears by its name.
void PrintTo(const NoteCase& c, std::ostream* out) {
  *out << c.name;
}

// Lines without a label fill the empty fields from English phrase 1 onwards. In the third case "a
// cat" holds that one by its label, so "the cat" goes to English phrase 2, "il gatto" and
// "GAHT-toh" to the Italian phrases, and "[more]" to Sounds like 1. In joined text a label counts
// only at the start or after a blank, so "theSounds like: x" is not cut, whereas in separate lines
// a label counts only at the start of its line.
const NoteCase kNotes[] = {
    {"LinesByTheirLabels",
     {"coffee",
      "caffè\nSounds like: kahf-FEH\nEnglish phrase 1: A coffee, please.\n"
      "Italian phrase 1: Un caffè, per favore.\nSounds like 2: kahf-FEH"},
     false,
     {"coffee", "caffè", "kahf-FEH", "A coffee, please.", "", "Un caffè, per favore.", "", "",
      "kahf-FEH"}},
    {"LabelledLinesInAnyOrder",
     {"cat", "gatto\nSounds like 1: b\nSounds like: a"},
     false,
     {"cat", "gatto", "a", "", "", "", "", "b"}},
    {"LinesWithoutALabelFillTheEmptyPhraseLines",
     {"cat", "gatto\nthe cat\nEnglish phrase 1: a cat\nil gatto", "GAHT-toh\n[more]"},
     false,
     {"cat", "gatto", "", "a cat", "the cat", "il gatto", "GAHT-toh", "[more]"}},
    {"EmptyLinesAndFieldsPassedOver",
     {"cat", "gatto\n\nthe cat", "", ""},
     false,
     {"cat", "gatto", "", "the cat"}},
    {"AFirstLineWithALabelLeavesTheItalianEmpty",
     {"cat", "Sounds like: KAT"},
     false,
     {"cat", "", "KAT"}},
    {"ALabelsWordsInsideALineAreText",
     {"cat", "gatto\nEnglish phrase 1: it Sounds like: this"},
     false,
     {"cat", "gatto", "", "it Sounds like: this"}},
    {"TheBlankAfterTheColonIsTheLabels",
     {"cat", "gatto\nSounds like:KAT\nEnglish phrase 1:   three"},
     false,
     {"cat", "gatto", "KAT", "  three"}},
    {"LabelsAreWrittenInTheirOwnCapitals",
     {"cat", "gatto\nsounds like: KAT"},
     false,
     {"cat", "gatto", "", "sounds like: KAT"}},
    {"JoinedLinesCutAtTheLabels",
     {"coffee",
      "caffè Sounds like: kahf-FEH English phrase 1: A coffee, please. "
      "Italian phrase 1: Un caffè, per favore. Sounds like 2: kahf-FEH"},
     true,
     {"coffee", "caffè", "kahf-FEH", "A coffee, please.", "", "Un caffè, per favore.", "", "",
      "kahf-FEH"}},
    {"JoinedWithAnEmptyItalianWord",
     {"cat", "Sounds like: KAT English phrase 1:  two blanks"},
     true,
     {"cat", "", "KAT", " two blanks"}},
    {"JoinedWithoutLabels", {"cat", "il gatto"}, true, {"cat", "il gatto"}},
    {"JoinedLabelNeedsABlankBeforeIt",
     {"cat", "gatto English phrase 1: theSounds like: x"},
     true,
     {"cat", "gatto", "", "theSounds like: x"}},
    {"JoinedFurtherFieldsToo",
     {"cat", "gatto", "meow Sounds like 2: mee-AH-oo"},
     true,
     {"cat", "gatto", "", "meow", "", "", "", "", "mee-AH-oo"}},
};

class NoteRead : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteRead, GivesTheEntrysFields) {
  const NoteCase& c = GetParam();
  std::vector<NoteField> note;
  // Columns begin at 3, as they do after GUID, note type and deck, so a field's column differs
  // from its place in the note.
  for (std::size_t i = 0; i < c.note.size(); ++i) note.push_back({c.note[i], i + 3});
  NoteFault fault;
  const std::optional<NoteEntry> entry = entryOfNote(note, c.joined, fault);
  ASSERT_TRUE(entry) << fault.what;
  // Starts with nine empty cells and fills only those the case gives, so the comparison also
  // checks that nothing strayed into the others.
  ListCells expected;
  for (std::size_t i = 0; i < c.fields.size(); ++i) expected[i] = c.fields[i];
  EXPECT_EQ(entry->fields, expected);
}

INSTANTIATE_TEST_SUITE_P(Anki, NoteRead, ::testing::ValuesIn(kNotes),
                         [](const auto& test) { return std::string(test.param.name); });

// The columns are what lets a later fault in a field, such as a text that is too long, name the
// right cell of the row.
TEST(NoteRead, EachFieldNamesTheColumnItCameFrom) {
  const std::vector<NoteField> note = {
      {"cat", 3}, {"gatto\nSounds like: KAT\nloose", 4}, {"more", 7}};
  NoteFault fault;
  const std::optional<NoteEntry> entry = entryOfNote(note, false, fault);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->columns[0], 3u);
  EXPECT_EQ(entry->columns[1], 4u);
  EXPECT_EQ(entry->columns[2], 4u);
  // The loose line took English phrase 1 and keeps the column of the back it stood in.
  EXPECT_EQ(entry->columns[3], 4u);
  // The further field has no label either and takes the next phrase, English phrase 2, under its
  // own column 7 and not its place 2 in the note.
  EXPECT_EQ(entry->columns[4], 7u);
}

// A note that cannot be read without a guess, with the column and the words of its fault.
struct BadNote {
  const char* name;
  std::vector<std::string> note;
  bool joined;
  // Counted from 0 here, since the test gives each field its index as its column.
  std::size_t column;
  std::string what;
};

void PrintTo(const BadNote& c, std::ostream* out) {
  *out << c.name;
}

// The end of the message for joined lines only; separate lines leave no doubt about where a field
// ends, so their faults do not have it.
const char kNotSure[] =
    ", so where its lines were joined is not sure (is a label part of the text?); export the "
    "notes from Anki with HTML to bring them back whole";

// The first case blames column 2, where the label stands for the second time, not column 1, where
// it was first. In the last, six loose lines fill the fields from English phrase 1 to Sounds like
// 2; "Sounds like" stays empty, as only its label can fill it, so the seventh line has no place.
const BadNote kBadNotes[] = {
    {"ALabelTwice",
     {"cat", "gatto\nSounds like: a", "Sounds like: b"},
     false,
     2,
     "\"Sounds like:\" stands twice in the note"},
    {"JoinedLabelsOutOfOrder",
     {"cat", "gatto Italian phrase 1: x English phrase 1: y"},
     true,
     1,
     std::string("\"English phrase 1:\" stands after \"Italian phrase 1:\"") + kNotSure},
    {"JoinedLabelTwiceInALine",
     {"cat", "gatto Sounds like: a Sounds like: b"},
     true,
     1,
     std::string("\"Sounds like:\" stands twice") + kNotSure},
    {"MoreLinesThanPhraseLines",
     {"cat", "gatto\n1\n2\n3\n4\n5\n6\n7"},
     false,
     1,
     "the line \"7\" has no label, and no phrase line is left for it"},
};

class NoteRefused : public ::testing::TestWithParam<BadNote> {};

// The fault is compared in full, as it is what the user gets to read to find the cell and mend the
// note.
TEST_P(NoteRefused, NamesTheColumnAndWhy) {
  const BadNote& c = GetParam();
  std::vector<NoteField> note;
  for (std::size_t i = 0; i < c.note.size(); ++i) note.push_back({c.note[i], i});
  NoteFault fault;
  // A refusal is an empty result; the fault passed in then holds the reason.
  EXPECT_FALSE(entryOfNote(note, c.joined, fault));
  EXPECT_EQ(fault.column, c.column);
  EXPECT_EQ(fault.what, c.what);
}

INSTANTIATE_TEST_SUITE_P(Anki, NoteRefused, ::testing::ValuesIn(kBadNotes),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vocabolo

// What Anki's header lines mean, and how the columns of a file that has
// them become an entry: the meta columns left out, the note's fields by
// their order or labels.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "wordlists/anki_columns.h"

namespace vocabolo {
namespace {

// The header of the lines "#key:value".
ListHeader header(const std::vector<std::string>& lines) {
  ListHeader header;
  int n = 0;
  for (const std::string& line : lines) EXPECT_TRUE(header.take(line, ++n)) << line;
  return header;
}

AnkiColumns columnsOf(const std::vector<std::string>& lines,
                      std::vector<ListFault>* faults = nullptr) {
  const ListHeader read = header(lines);
  const auto& separator = read[HeaderKey::Separator];
  std::vector<ListFault> found;
  // A header without a separator, or with a name that separatorNamed does not know, falls back to
  // the tab.
  AnkiColumns columns = AnkiColumns::fromHeader(
      read, separator ? separatorNamed(separator->text).value_or('\t') : '\t', found);
  if (faults != nullptr) {
    *faults = found;
  } else {
    // A test that gives no place for faults expects none. The message reads found.front() only
    // when the check fails, and then there is one.
    EXPECT_TRUE(found.empty()) << found.front().what;
  }
  return columns;
}

// The entry's fields of a row, joined by '|' without the empty ones at the
// end; or the row's fault.
std::string entry(AnkiColumns columns, std::vector<std::string_view> cells) {
  MappedRow row;
  columns.map(cells, row);
  // The fault stands in for the fields, so a comparison that fails shows why the row was refused.
  if (row.fault) return *row.fault;
  std::string joined;
  int field = 0;
  for (const MappedText& text : row.texts) {
    // The texts must come as fields 1, 2, 3 and so on, empty ones included: the joined string
    // tells fields apart by position alone, so a skipped one would shift those after it.
    EXPECT_EQ(text.field, ++field);
    joined += std::string(text.text) + "|";
  }
  while (joined.ends_with("||")) joined.pop_back();
  // The loop leaves one '|' at the end, which goes here: cat, gatto and two empty fields are
  // "cat|gatto||||" less the surplus, so "cat|gatto|" and then "cat|gatto". Empty fields in the
  // middle keep their '|'.
  joined.pop_back();
  return joined;
}

TEST(AnkiHeader, ValuesThatTheirKeysDoNotTakeAreFaults) {
  std::vector<ListFault> faults;
  // Three of the four lines are at fault: the 6 is read without the blanks around it, while 0 is
  // refused because columns count from 1.
  columnsOf({"#html:maybe", "#guid column:first", "#deck column:0", "#tags column: 6 "}, &faults);
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_EQ(faults[0].what, "#html: \"maybe\" is neither true nor false");
  EXPECT_EQ(faults[1].what, "#guid column: \"first\" is not the number of a column");
  EXPECT_EQ(faults[2].what, "#deck column: \"0\" is not the number of a column");
  EXPECT_TRUE(columnsOf({"#html: TRUE"}).html());
}

TEST(AnkiHeader, WhatVocaboloDoesNotDoIsSaid) {
  const AnkiColumns columns =
      columnsOf({"#tags:italian verbs", "#if matches:update current",
                 "#match scope:notetype + deck", "#notetype:Basic", "#deck:Italiano"});
  EXPECT_EQ(columns.unheeded(),
            (std::vector<std::string>{
                "#tags: the notes' tags are not kept; an entry has none.",
                "#if matches: update current: vocabolo-import changes no entry that is there "
                "already; it adds every row, or with --skip-existing leaves out those whose "
                "English and Italian words are there.",
                "#match scope: notetype + deck: an entry matches by its English and Italian "
                "words alone."}));
  // Keeping both is what adding every row does, and a "#tags:" without a value asks for nothing,
  // so neither needs a message.
  EXPECT_TRUE(columnsOf({"#if matches:keep both", "#tags:"}).unheeded().empty());
}

TEST(AnkiColumnsOfANote, MetaColumnsLeftOutTheOthersTheNotesFieldsInOrder) {
  const AnkiColumns columns = columnsOf({"#separator:tab", "#html:true", "#guid column:1",
                                         "#notetype column:2", "#deck column:3", "#tags column:6"});
  // Columns 1, 2, 3 and 6 are left out, which leaves 4 and 5. The first line of column 5 is the
  // Italian word; the second loses its label and becomes the third field.
  EXPECT_EQ(entry(columns, {"vbX", "Basic", "Vocabolo", "coffee",
                            "caff&egrave;<br>Sounds like: kahf-FEH", "vocabolo verbs", ""}),
            "coffee|caffè|kahf-FEH");
  EXPECT_EQ(columns.mapping(6),
            "column 4 → English, column 5 → Italian and the lines below it by their labels; "
            "GUID, note type, deck and tags columns left out");
  // A note type with more fields: their lines go by their labels too.
  EXPECT_EQ(entry(columns, {"g", "Other", "d", "cat", "gatto", "t", "the cat<br>il gatto"}),
            "cat|gatto||the cat|il gatto");
}

TEST(AnkiColumnsOfANote, WithoutHtmlTheJoinedLinesAreCutAtTheirLabels) {
  const AnkiColumns columns = columnsOf({"#separator:tab", "#html:false", "#tags column:3"});
  EXPECT_EQ(entry(columns, {"cat", "gatto Sounds like: GAHT-toh", "x"}), "cat|gatto|GAHT-toh");
  // Entities and tags are plain text when html is false. The row also ends before its tags column,
  // the third, and that is no fault.
  EXPECT_EQ(entry(columns, {"a&amp;b", "<b>c</b>"}), "a&amp;b|<b>c</b>");
  EXPECT_EQ(columns.mapping(3),
            "column 1 → English, column 2 → Italian and the lines below it by their labels; "
            "tags column left out");
}

TEST(AnkiColumnsOfANote, LabelsFrontAndBackPickTheirColumns) {
  const AnkiColumns columns = columnsOf({"#separator:comma", "#columns:Notes,Back,\"Front\""});
  // The quotes around Front are not part of the label. Column 1 has neither of the two known
  // labels, and its text has no label of its own, so it lands in the fourth field and leaves the
  // third, the one for "Sounds like:", empty.
  EXPECT_EQ(entry(columns, {"a note", "gatto", "cat"}), "cat|gatto||a note");
  EXPECT_EQ(columns.mapping(3),
            "column 3 → English, column 2 → Italian and the lines below it by their labels, "
            "column 1 → more lines by their labels");
}

}  // namespace
}  // namespace vocabolo

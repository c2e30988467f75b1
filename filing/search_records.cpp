// Search: entries found by their contents, read from the entry file in record
// order, a part of about a megabyte at a time: a text in one chosen field, a
// text anywhere in the entry, or every entry. Deleted records are skipped;
// each match is shown until a key.
#include <optional>
#include <string>
#include <string_view>

#include "filing/filing_locations.h"
#include "filing/filing_program.h"
#include "filing/record_places.h"
#include "platform/number_text.h"
#include "screen/answers.h"
#include "screen/console_texts.h"
#include "store/record_run.h"

namespace vocabolo {

namespace {

constexpr int kKindHelpPage = 700;
constexpr int kChooseFieldHelpPage = 800;
constexpr int kFieldWalkHelpPage = 850;
constexpr int kAnywhereHelpPage = 200;
constexpr int kComparisonHelpPage = 888;
constexpr int kSearchTextWidth = 30;

// The 1-based position of `text` in `within`, 0 when it is not there; an
// empty text stands at position 1.
long positionIn(std::string_view within, const std::string& text) {
  const std::size_t found = within.find(text);
  return found == std::string_view::npos ? 0 : static_cast<long>(found) + 1;
}

}  // namespace

enum class SearchKind { Field, Anywhere, RetrieveAll };

// What the user chose to search for.
struct SearchChoice {
  SearchKind kind = SearchKind::RetrieveAll;
  std::string text;                      // exactly as typed; empty for retrieve-all
  int field = 0;                         // the chosen field of a field search
  std::optional<Comparison> comparison;  // for a numeric field
};

Place FilingProgram::searchRecords() {
  state_.lookupState = LookupState::First;
  state_.recordMode = RecordMode::Search;
  SearchChoice choice;
  if (!chooseSearch(choice)) return Place::EntryScreen;
  return scanForMatches(choice);
}

bool FilingProgram::chooseSearch(SearchChoice& choice) {
  for (;;) {
    console_.writeText(clearPromptLine());
    console_.writeText("    Search in a <F>ield, <A>nywhere, or <R>etrieve all records? ");
    const std::string answer = readAnswer(kKindHelpPage);
    if (isAnswer(answer, 'F')) {
      choice.kind = SearchKind::Field;
      return chooseField(choice);
    }
    if (isAnswer(answer, 'A')) {
      choice.kind = SearchKind::Anywhere;
      console_.writeText(clearPromptLine());
      console_.writeText("    Search for what? ");
      editorState_.fieldWidth = kSearchTextWidth;
      editorState_.helpContext = kAnywhereHelpPage;
      fieldEditor_.enterField(Typing::Text);
      editorState_.helpContext = kNoHelp;
      choice.text = editorState_.fieldText;
      return !choice.text.empty();
    }
    if (isAnswer(answer, 'R')) {
      choice.kind = SearchKind::RetrieveAll;
      state_.lookupState = LookupState::Later;
      return true;
    }
  }
}

bool FilingProgram::chooseField(SearchChoice& choice) {
  console_.writeText(clearPromptLine());
  console_.writeText("    Press Enter to select the field to search in.");
  readAnswer(kChooseFieldHelpPage);  // whatever is typed only starts the walk
  console_.writeText(clearPromptLine());
  console_.writeText("    When in the field you want to search, type the search string.");
  editorState_.helpContext = kFieldWalkHelpPage;
  console_.setColor(kEntryField);
  for (int field = 1; choice.field == 0;) {
    if (field > table_.fieldCount()) return false;
    const FieldDef& def = table_.field(field);
    if (!table_.isStored(field)) {
      ++field;
      continue;
    }
    console_.locate(fieldTextRow(def), fieldTextColumn(def));
    editorState_.fieldWidth = def.width;
    fieldEditor_.enterField(def.type == FieldType::Numeric ? Typing::Ascii : Typing::Text);
    if (editorState_.fieldText.empty()) {
      ++field;
      continue;
    }
    if (def.type != FieldType::Text) {
      fieldEditor_.checkNumericText();
      if (!editorState_.numericOk) {
        console_.writeText(clearPromptLine());
        console_.writeText("Field");
        console_.writeNumber(field);
        console_.writeText("requires numeric input.");
        continue;  // the same field again
      }
    }
    choice.text = editorState_.fieldText;
    choice.field = field;
  }
  editorState_.helpContext = kNoHelp;
  if (table_.field(choice.field).type != FieldType::Numeric) return true;
  for (;;) {
    console_.writeText(clearPromptLine());
    console_.writeText("Show if <G>reater than, <L>ess than or <E>qual to what you typed? -");
    const std::string answer = readAnswer(kComparisonHelpPage);
    if (answer.empty()) return false;
    // To a capital by clearing the bit of small letters.
    choice.comparison = comparisonAnswer(static_cast<char>(answer[0] & 95));
    if (choice.comparison) return true;
  }
}

long FilingProgram::hitIn(const SearchChoice& choice, double typedNumber) const {
  if (choice.kind == SearchKind::Anywhere) {
    // A text is found inside one block only, never across two.
    long hit = 0;
    for (int block = 1; block <= kRecordBlockCount; ++block) {
      if (table_.blockSize(block) > 0) hit += positionIn(recordBuffer_.block(block), choice.text);
    }
    return hit;
  }
  if (choice.comparison) {
    return numberCompares(leadingNumber(recordBuffer_.takeField(choice.field)), *choice.comparison,
                          typedNumber);
  }
  return positionIn(recordBuffer_.takeField(choice.field), choice.text);
}

Place FilingProgram::scanForMatches(const SearchChoice& choice) {
  long matchCount = 0;
  std::int64_t recordCount = 0;
  env_.trap.attempt(loc::kSearchFileLength,
                    [&] { recordCount = entryFile_->recordCountRounded(); });
  const double typedNumber = leadingNumber(choice.text);
  RecordRun part;  // the part of the file read last
  for (std::int64_t n = 1; n <= recordCount; ++n) {
    if (!part.holds(n)) {
      env_.trap.attempt(loc::kSearchReadEntry, [&] { part.readPart(*entryFile_, n, recordCount); });
    }
    // A read given up leaves the record buffer as it was.
    if (part.holds(n)) recordBuffer_.bytes().assign(part.record(n));
    if (choice.kind == SearchKind::RetrieveAll) {
      ++matchCount;
    } else {
      if (hitIn(choice, typedNumber) == 0) continue;
      state_.lookupState = LookupState::Later;
      ++matchCount;
    }
    if (recordBuffer_.blockIsZero(1)) {  // a deleted record
      if (choice.kind == SearchKind::RetrieveAll) --matchCount;
      continue;
    }
    showRecord();
    console_.setColor(kFilingScreen);
    console_.writeText(clearPromptLine());
    console_.writeLine("    <S> to stop search or any other key for more...");
    console_.writeText("    This record is match number");
    console_.writeNumber(matchCount);
    console_.writeText("...");
    if (isAnswer(console_.waitKey(), 'S')) return Place::EntryScreen;
  }
  return notFound();
}

}  // namespace vocabolo

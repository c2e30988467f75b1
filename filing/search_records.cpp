// Search: entries found by their contents, read from the entry file in record
// order: a text in one chosen field, a text anywhere in the entry, or every
// entry. Deleted records are skipped; each match is shown until a key.
#include <string>

#include "filing/filing_locations.h"
#include "filing/filing_program.h"
#include "filing/record_places.h"
#include "screen/answers.h"
#include "screen/console_texts.h"
#include "store/number_text.h"

namespace vocabolo {

namespace {

constexpr int kKindHelpPage = 700;
constexpr int kChooseFieldHelpPage = 800;
constexpr int kFieldWalkHelpPage = 850;
constexpr int kAnywhereHelpPage = 200;
constexpr int kComparisonHelpPage = 888;
constexpr int kSearchTextWidth = 30;

enum class SearchKind { Field, Anywhere, RetrieveAll };
enum class Comparison { None = 0, Less = 1, Greater = 2, Equal = 3 };

// INSTR: the 1-based position of `text` in `within`, 0 when it is not there.
long positionIn(std::string_view within, const std::string& text) {
  const std::size_t found = within.find(text);
  return found == std::string_view::npos ? 0 : static_cast<long>(found) + 1;
}

}  // namespace

Place FilingProgram::searchRecords() {
  long matchCount = 0;
  state_.lookupState = LookupState::First;
  state_.recordMode = kModeSearch;

  SearchKind kind;
  for (;;) {
    console_.writeText(clearPromptLine());
    console_.writeText("    Search in a <F>ield, <A>nywhere, or <R>etrieve all records? ");
    const std::string answer = readAnswer(kKindHelpPage);
    if (isAnswer(answer, 'F')) {
      kind = SearchKind::Field;
      break;
    }
    if (isAnswer(answer, 'A')) {
      kind = SearchKind::Anywhere;
      break;
    }
    if (isAnswer(answer, 'R')) {
      kind = SearchKind::RetrieveAll;
      state_.lookupState = LookupState::Later;
      break;
    }
  }

  std::string searchText;
  int chosenField = 0;
  Comparison comparison = Comparison::None;
  if (kind == SearchKind::Field) {
    console_.writeText(clearPromptLine());
    console_.writeText("    Press Enter to select the field to search in.");
    readAnswer(kChooseFieldHelpPage);  // whatever is typed only starts the walk
    console_.writeText(clearPromptLine());
    console_.writeText("    When in the field you want to search, type the search string.");
    editorState_.helpContext = kFieldWalkHelpPage;
    console_.setColor(15, 0);
    for (int field = 1; chosenField == 0;) {
      if (field > table_.fieldCount()) return Place::EntryScreen;
      const FieldDef& def = table_.field(field);
      if (!table_.isStored(field)) {
        ++field;
        continue;
      }
      console_.locate(fieldTextRow(def), fieldTextColumn(def));
      editorState_.fieldWidth = def.width;
      editorState_.fieldType = def.type;
      fieldEditor_.enterField();
      if (editorState_.fieldText.empty()) {
        ++field;
        continue;
      }
      if (def.type != "A") {
        fieldEditor_.checkNumericText();
        if (editorState_.numericOk == 0) {
          console_.writeText(clearPromptLine());
          console_.writeText("Field");
          console_.writeNumber(field);
          console_.writeText("requires numeric input.");
          continue;  // the same field again
        }
      }
      searchText = editorState_.fieldText;
      chosenField = field;
    }
    editorState_.helpContext = kNoHelp;
    if (table_.field(chosenField).type == "N") {
      for (;;) {
        console_.writeText(clearPromptLine());
        console_.writeText(
            "Show if <G>reater than, <L>ess than or <E>qual to what you typed? -");
        editorState_.fieldWidth = 1;
        editorState_.helpContext = kComparisonHelpPage;
        fieldEditor_.enterField();
        editorState_.helpContext = kNoHelp;
        const std::string answer = editorState_.fieldText;
        if (answer.empty()) return Place::EntryScreen;
        const char letter = static_cast<char>(answer[0] & 95);
        const std::size_t position = std::string("LGE").find(letter);
        if (position != std::string::npos) {
          comparison = static_cast<Comparison>(position + 1);
          break;
        }
      }
    }
  } else if (kind == SearchKind::Anywhere) {
    console_.writeText(clearPromptLine());
    console_.writeText("    Search for what? ");
    editorState_.fieldType = "A";
    editorState_.fieldWidth = kSearchTextWidth;
    editorState_.helpContext = kAnywhereHelpPage;
    fieldEditor_.enterField();
    editorState_.helpContext = kNoHelp;
    if (editorState_.fieldText.empty()) return Place::EntryScreen;
    searchText = editorState_.fieldText;
  }

  std::int64_t recordCount = 0;
  env_.trap.step(loc::kSearchFileLength,
                 [&] { recordCount = entryFile_->recordCountRounded(); });
  const double typedNumber = leadingNumber(searchText);
  for (std::int64_t n = 1; n <= recordCount; ++n) {
    env_.trap.step(loc::kSearchReadEntry, [&] { entryFile_->read(n, recordBuffer_.bytes()); });
    long hit = 0;
    if (kind == SearchKind::RetrieveAll) {
      ++matchCount;
    } else {
      if (kind == SearchKind::Anywhere) {
        // A text is found inside one block only, never across two.
        for (int block = 1; block <= kRecordBlockCount; ++block) {
          if (table_.blockSize(block) > 0) hit += positionIn(recordBuffer_.block(block), searchText);
        }
      } else if (comparison != Comparison::None) {
        const double value = leadingNumber(recordBuffer_.takeField(chosenField));
        hit = (comparison == Comparison::Less && value < typedNumber) ||
              (comparison == Comparison::Greater && value > typedNumber) ||
              (comparison == Comparison::Equal && value == typedNumber);
      } else {
        hit = positionIn(recordBuffer_.takeField(chosenField), searchText);
      }
      if (hit == 0) continue;
      state_.lookupState = LookupState::Later;
      ++matchCount;
    }
    if (recordBuffer_.blockIsZero(1)) {  // a deleted record
      if (kind == SearchKind::RetrieveAll) --matchCount;
      continue;
    }
    showRecord();
    console_.setColor(14, 1);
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

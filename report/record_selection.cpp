// Choosing the entries: a Get by key, printed at once in index order, or a
// search (in one field, anywhere, or all entries) whose choice is kept in
// the report state for the walk that prints it.
#include <string>

#include "platform/number_text.h"
#include "program/notice_pause.h"
#include "report/report_locations.h"
#include "report/report_program.h"
#include "report/selection_rules.h"
#include "screen/answers.h"
#include "screen/console_texts.h"

namespace vocabolo {

namespace {

constexpr int kSearchKindHelpPage = 3;
constexpr int kSearchTextHelpPage = 4;
constexpr int kGetKeyHelpPage = 6;
constexpr int kFieldWalkStartHelpPage = 7;
constexpr int kFieldWalkHelpPage = 8;
constexpr int kComparisonHelpPage = 9;
constexpr int kSearchTextWidth = 30;

}  // namespace

Place ReportProgram::getByKey() {
  state_.pageNumber = 0;
  state_.linesLeft = 0;
  // A key typed right after the menu answer calls the Get off.
  if (!console_.inkey().empty()) return Place::ReportScreen;
  console_.setColor(kReportScreen);
  reportPrompt("     Enter the key to get...");
  console_.setColor(kInputField);
  console_.writeText(cursorTo(5, 5) + std::string(kKeyLength, '.') + cursorTo(5, 5));
  const std::string answer = reportInput(kKeyLength, kGetKeyHelpPage, Typing::Text);
  if (answer.empty()) return Place::ReportMenu;

  indexState_.searchKey = padded(answer, kKeyLength);
  index_.reloadControlRecord();
  index_.findKey();
  // Equal keys follow one another along right links; a right link of 0 ends them.
  while (indexState_.keyFound) {
    readEntry(loc::kReportGetReadEntry, indexState_.currentNode);
    printEntry();
    indexState_.currentNode = indexState_.foundRight;
    index_.findKeyFrom();
  }
  finishPrintout(loc::kReportGetEndJob);
  return Place::ReportScreen;
}

Place ReportProgram::chooseSearch() {
  reportPrompt("    Search in a <F>ield, <A>nywhere or <R>etrieve all records? ");
  const std::string answer = reportInput(1, kSearchKindHelpPage);
  if (isAnswer(answer, 'F')) return walkFields();
  if (isAnswer(answer, 'R')) {
    state_.searchText.clear();
    state_.selectionMode = SelectionMode::All;
    state_.getMode = false;
    state_.linesLeft = 0;
    state_.pageNumber = 0;
    return offerSort();
  }
  if (isAnswer(answer, 'A')) {
    state_.selectionMode = SelectionMode::Anywhere;
    state_.linesLeft = 0;
    state_.pageNumber = 0;
    state_.getMode = false;
    reportPrompt("    Type search string: ");
    state_.searchText = reportInput(kSearchTextWidth, kSearchTextHelpPage, Typing::Text);
    if (state_.searchText.empty()) return Place::ReportScreen;
    return offerSort();
  }
  return Place::ReportMenu;
}

Place ReportProgram::walkFields() {
  state_.getMode = false;
  state_.linesLeft = 0;
  state_.pageNumber = 0;
  state_.searchField = 0;
  state_.selectionMode = SelectionMode::Anywhere;
  reportPrompt("    Press RETURN to get to the Field you want to Search on ...");
  reportInput(1, kFieldWalkStartHelpPage);  // any answer starts the walk
  reportPrompt("    When in the Field you want, TYPE in what you want to Search for. ");

  std::string answer;
  for (;;) {
    console_.setColor(kInputField);
    ++state_.searchField;
    if (state_.searchField > table_.fieldCount()) return Place::ReportMenu;
    if (!table_.isStored(state_.searchField)) continue;
    const FieldDef& field = table_.field(state_.searchField);
    for (;;) {
      console_.locate(field.row + 1, field.column + 1);
      answer = reportInput(field.width, kFieldWalkHelpPage,
                           field.type == FieldType::Numeric ? Typing::Ascii : Typing::Text);
      if (field.type != FieldType::Numeric || checkNumberText(answer)) break;
      // Dots over what was typed, and the same field again.
      console_.writeText(cursorTo(field.row, field.column) + std::string(field.width, '.'));
    }
    if (!answer.empty()) break;
  }

  state_.searchText = answer;
  if (table_.field(state_.searchField).type != FieldType::Numeric) {
    state_.selectionMode = SelectionMode::FieldText;
    return offerSort();
  }
  reportPrompt("The Field you are Searching is a Number Field...");
  noticePause(console_, env_.clock);
  reportPrompt("You may Select Records in your Report that are ... ");
  noticePause(console_, env_.clock);
  askComparison();
  return offerSort();
}

void ReportProgram::askComparison() {
  for (;;) {
    reportPrompt("<E>qual, <L>ess or <G>reater than the number you entered (Pick E,L or G) - ");
    const std::string answer = reportInput(1, kComparisonHelpPage);
    if (answer.empty()) continue;
    // A code above 'Z' is taken 32 codes lower, a small letter as its
    // capital; what that makes a small e, l or g (from à, î and ç) answers
    // as the capital would.
    auto letter = static_cast<unsigned char>(answer[0]);
    if (letter > 'Z') letter = static_cast<unsigned char>(letter - 32);
    if (letter >= 'a' && letter <= 'z') letter = static_cast<unsigned char>(letter - 32);
    if (const std::optional<Comparison> comparison = comparisonAnswer(static_cast<char>(letter))) {
      state_.selectionMode = selectionModeOf(*comparison);
      return;
    }
    console_.writeText(std::string(1, kBell));
  }
}

bool ReportProgram::checkNumberText(const std::string& text) {
  if (isNumberText(text, Blanks::Refused)) return true;
  console_.writeText(std::string(1, kBell));
  return false;
}

}  // namespace vocabolo

// Get: the entries with a typed key, one after the other, with the record
// actions Change, Delete, Stop or the next entry with the same key.
#include "filing/filing_locations.h"
#include "filing/filing_program.h"
#include "filing/record_places.h"
#include "program/notice_pause.h"
#include "screen/answers.h"
#include "screen/console_texts.h"

namespace vocabolo {

namespace {

constexpr int kGetHelpPage = 400;
constexpr int kRecordActionsHelpPage = 300;

}  // namespace

// Shows the entries under a typed key one by one until the user stops, acts on one or none is
// left. Change and Delete leave the loop while currentNode still names the entry shown, which is
// the one editRecord rewrites in place; stepping on before the answer would aim it at another
// entry.
Place FilingProgram::getRecord() {
  editorState_.fieldWidth = kKeyLength;
  console_.locate(6, 6);
  editorState_.helpContext = kGetHelpPage;
  fieldEditor_.enterField(Typing::Text);
  editorState_.helpContext = kNoHelp;
  if (editorState_.fieldText.empty()) return Place::EntryScreen;
  // Padded as editRecord pads a key it stores, so that a short word can match the full key.
  indexState_.searchKey = padded(editorState_.fieldText, kKeyLength);
  state_.lookupState = LookupState::First;
  index_.findKey();
  for (;;) {
    if (!indexState_.keyFound) return notFound();
    readEntry(loc::kGetReadEntry, indexState_.currentNode);
    showRecord();
    ++state_.matchNumber;
    console_.locate(24, 1);
    console_.setColor(kFilingScreen);
    console_.writeText("    This record is match number");
    console_.writeNumber(state_.matchNumber);
    console_.writeText("...");
    console_.locate(23, 1);
    console_.writeText(std::string(75, ' '));
    console_.locate(23, 1);
    console_.writeText("    <C>hange, <D>elete, <S>top or Enter to continue: ");
    const std::string answer = readAnswer(kRecordActionsHelpPage);
    if (isAnswer(answer, 'S')) return Place::EntryScreen;
    if (isAnswer(answer, 'C')) return editRecord();
    if (isAnswer(answer, 'D')) return deleteRecord();
    state_.lookupState = LookupState::Later;
    // The search goes on from the right link of the entry just shown, where a further equal key
    // would follow; staying on this node would find the same entry again.
    indexState_.currentNode = indexState_.foundRight;
    index_.findKeyFrom();
  }
}

// Ends both Get and Search. A Get that has shown an entry says No More, and so does retrieve-all
// even without a match, since chooseSearch sets Later at once.
Place FilingProgram::notFound() {
  console_.setColor(kFilingScreen);
  console_.writeText(clearPromptLine());
  console_.writeText(state_.lookupState == LookupState::First
                         ? "     --- Record Not Found ---"
                         : "     --- No More Records Found ---");
  noticePause(console_, env_.clock);
  return Place::EntryScreen;
}

void FilingProgram::showRecord() {
  for (int i = 1; i <= table_.fieldCount(); ++i) {
    // A field that is not stored keeps its earlier value, which the second loop still writes.
    if (table_.isStored(i)) {
      state_.fieldValues[static_cast<std::size_t>(i)] = recordBuffer_.takeField(i);
    }
  }
  // editRecord later puts the retyped key in searchKey and compares it with this copy: equal
  // rewrites the entry in place, different moves it.
  state_.fetchedKey = indexState_.searchKey;
  for (int i = 1; i <= table_.fieldCount(); ++i) {
    const FieldDef& field = table_.field(i);
    console_.setColor(fieldColors(i));
    console_.locate(fieldTextRow(field), fieldTextColumn(field));
    console_.writeText(padded(state_.fieldValues[static_cast<std::size_t>(i)], field.width));
  }
  console_.setColor(kInputField);
}

Place FilingProgram::notDeleted() {
  console_.tone(1500, 1);
  console_.writeText(clearPromptLine());
  console_.writeText("    --> Not Deleted <--");
  noticePause(console_, env_.clock);
  return Place::EntryScreen;
}

Place FilingProgram::deleteRecord() {
  console_.writeText(clearPromptLine());
  console_.writeText("    Are You Sure you want to DELETE (Y/N) ");
  // Only Y or N leaves the loop; an empty or other answer is read again under the same question.
  for (;;) {
    const std::string answer = readAnswer(kNoHelp);  // where the cursor now stands
    if (isAnswer(answer, 'N')) return notDeleted();
    if (isAnswer(answer, 'Y')) {
      console_.writeText(clearPromptLine());
      console_.writeText("    --> Deleted <--");
      // Given up while it waited for the readers, it is not deleted after all.
      if (!removeEntry(loc::kDeleteWriteEntry)) return notDeleted();
      return Place::EntryScreen;
    }
  }
}

}  // namespace vocabolo

// Add and Change: the nine fields typed one after the other, then the entry
// stored as a new one, rewritten in place, or moved under its new key.
#include "filing/filing_locations.h"
#include "filing/filing_program.h"
#include "filing/record_places.h"
#include "screen/console_texts.h"

namespace vocabolo {

Place FilingProgram::editRecord() {
  console_.writeText(clearPromptLine());
  console_.writeText("    Press the BACKSPACE key at the beginning of a field to back up.");
  const std::string backspace(1, kBackspace);
  int k = 1;
  while (k <= table_.fieldCount()) {
    const FieldDef& field = table_.field(k);
    const int row = fieldTextRow(field);
    const int column = fieldTextColumn(field);
    console_.locate(row, column);
    editorState_.fieldWidth = field.width;
    console_.setColor(fieldColors(k));
    editorState_.helpContext = k;
    editorState_.fieldText = recordBuffer_.takeField(k);
    fieldEditor_.reviseField(field.type == FieldType::Numeric ? Typing::Ascii : Typing::Text);
    editorState_.helpContext = kNoHelp;
    const std::string result = editorState_.fieldText;
    if (k == 1 && result.empty()) {
      fieldEditor_.keyFieldMessage(KeyRefusal::BlankKey);
      continue;
    }
    if (result == backspace) {
      if (k == 1) return Place::EntryScreen;  // the entry is given up
      console_.locate(row, column);
      console_.writeText(recordBuffer_.takeField(k));
      --k;
      continue;
    }
    std::string& value = state_.fieldValues[static_cast<std::size_t>(k)];
    if (!result.empty()) value = result;
    value = padded(value, field.width);
    console_.setColor(fieldColors(k));
    console_.locate(row, column);
    console_.writeText(value);
    if (k == 1) indexState_.searchKey = padded(value, kKeyLength);
    console_.setColor(kInputField);
    ++k;
  }
  for (int i = 1; i <= table_.fieldCount(); ++i) {
    recordBuffer_.putField(i, state_.fieldValues[static_cast<std::size_t>(i)]);
  }
  if (state_.recordMode != RecordMode::Fetched) {
    storeNewEntry(loc::kAddWriteEntry);
  } else if (state_.fetchedKey == indexState_.searchKey) {
    // In place, as one change of the index's: a stop leaves the old texts or
    // the new ones, never a record of both.
    index_.replaceEntry(indexState_.currentNode, recordBuffer_.bytes(), loc::kChangeWriteEntry);
  } else {
    moveEntryToNewKey();
  }
  return Place::EntryScreen;
}

bool FilingProgram::storeNewEntry(int location) {
  // The index writes the record with the key, in the key's change, so that
  // the key is never stored without its entry; the control record save
  // that follows finds the counts written. Nothing else is written when the
  // key was not stored: currentNode still names another entry then.
  if (!index_.insertKey(recordBuffer_.bytes(), location)) return false;
  index_.saveControlRecord();
  return true;
}

void FilingProgram::moveEntryToNewKey() {
  // The index moves the entry in one operation, writing its new record and
  // blanking the old one, so that a stop at any point leaves it under its
  // old key or its new one, never under both or none. Nothing else is
  // written when nothing was stored.
  const KeyIndex::KeyChange change =
      index_.changeKey(state_.fetchedKey, recordBuffer_.bytes(), loc::kChangeWriteEntry);
  if (change == KeyIndex::KeyChange::NotWritten) return;
  index_.saveControlRecord();
  // The old node is not on its key's path: it stays, and so does its record.
  if (change == KeyIndex::KeyChange::OldKeptNotFound) console_.writeLine("NOT FOUND");
}

bool FilingProgram::removeEntry(int location) {
  // deleteKey blanks the record together with the unlinking.
  if (index_.deleteKey(location)) {
    index_.saveControlRecord();
    return true;
  }
  // The user would not wait for the readers: nothing was deleted.
  if (index_.changeGivenUp()) return false;
  // The node is not on its key's path: nothing was unlinked, so the record
  // stays as it is rather than blanking an entry the tree still holds.
  console_.writeLine("NOT FOUND");
  return true;
}

}  // namespace vocabolo

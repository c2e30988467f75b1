// The filing program: the title screen, the start-up that sets every value
// afresh and opens the three data files, the entry screen with the word
// count, the main and quiz menus, and adding, getting, changing, deleting and
// searching entries. Each routine returns the place where control goes next.
#pragma once

#include <memory>
#include <string>

#include "filing/filing_state.h"
#include "filing/title_screen_handler.h"
#include "program/environment.h"
#include "program/error_handlers.h"
#include "program/filing_share.h"
#include "program/place.h"
#include "program/reader_wait_notice.h"
#include "screen/editor_state.h"
#include "screen/field_editor.h"
#include "screen/help_windows.h"
#include "store/field_table.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "store/record_file.h"

namespace vocabolo {

inline constexpr const char* kTitleScreenFile = "USR.SCR";

struct SearchChoice;

class FilingProgram : public FilingShare {
 public:
  explicit FilingProgram(Environment& env);
  ~FilingProgram();

  // The first start: the title screen, held for a moment.
  Place titleScreen();
  // Every value back to its initial one, the files reopened, the entry screen.
  Place restartFilingProgram();
  // The entry screen drawn anew, the entry cleared, then the main menu.
  Place showEntryScreen();
  Place mainMenu();
  Place quizMenu();
  // Add (a new entry) and Change (the fetched one, from getRecord).
  Place editRecord();
  Place getRecord();
  Place searchRecords();
  // Program end: white on black, the screen cleared, the files closed.
  void programEnd();

  // The quiz and the report close the filing program's files.
  void closeFiles() override;
  const std::string& dateText() const override { return state_.dateText; }
  int activeCount() const override { return indexState_.activeCount; }

 private:
  void drawEntryScreen();
  void clearEntry();
  // Reads a one-letter answer on the prompt line with help page `helpContext`.
  std::string readAnswer(int helpContext);
  void showRecord();
  Place deleteRecord();
  // insertKey, the control record, the entry written at its new number;
  // false when nothing was stored.
  bool storeNewEntry(int location);
  // Change under a new key: the index moves the entry in one operation.
  void moveEntryToNewKey();
  // deleteKey (which blanks the record) and the control record; false when
  // the user gave the deletion up while it waited for the readers.
  bool removeEntry(int location);
  Place notDeleted();
  Place notFound();
  // The search's questions; false when the user left them for the main screen.
  bool chooseSearch(SearchChoice& choice);
  bool chooseField(SearchChoice& choice);
  // Reads the entry file in record order and shows each match.
  Place scanForMatches(const SearchChoice& choice);
  // 0 when the entry in the record buffer does not match.
  long hitIn(const SearchChoice& choice, double typedNumber) const;
  void readEntry(int location, std::int32_t record);
  TechnicalInfo technicalInfo() const;

  Environment& env_;
  TextConsole& console_;
  FieldTable table_;
  FilingState state_;
  EditorState editorState_;
  IndexState indexState_;
  RecordBuffer recordBuffer_;
  std::unique_ptr<RecordFile> entryFile_;
  KeyIndex index_;
  HelpWindows help_;
  FieldEditor fieldEditor_;
  TitleScreenHandler titleHandler_;
  FilingErrorHandler filingHandler_;
  ReaderWaitNotice readerWait_;
};

}  // namespace vocabolo

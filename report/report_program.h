// The dictionary report: the DICTIONARY PRINT SCREEN and its menu, the
// choice of entries (by key, by a text in a field or anywhere, or all), and
// the printed pages. It starts from a clean slate: the filing program's files
// are closed and the report opens the entry file and the index by itself,
// with its own field table and a node cache of 400. It only reads the files.
//
// Each step returns the place where control goes next; the steps after the
// menu call one another only forwards (menu, selection, walk), so no chain
// grows. A printer failure that the user aborts lands in reportMenu.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "filing/environment.h"
#include "filing/error_handlers.h"
#include "filing/filing_program.h"
#include "filing/place.h"
#include "report/report_state.h"
#include "screen/editor_state.h"
#include "screen/help_windows.h"
#include "store/field_table.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "store/record_file.h"

namespace vocabolo {

class ReportProgram {
 public:
  // `fieldRows` is the report's field table (the vocabulary entry's nine rows);
  // the rows must outlive the report.
  ReportProgram(Environment& env, FilingProgram& filing,
                std::span<const FieldDef> fieldRows = kVocabularyFields);
  ~ReportProgram();

  // Place::EnterReport: everything afresh, the report's error handler, files.
  Place enterReport();
  // Place::OpenReportFiles: the entry file and the index opened, the screen drawn.
  Place openReportFiles();
  // Place::ReportScreen: the whole screen drawn, then the menu.
  Place drawReportScreen();
  // Place::ReportMenu: the count line and the menu prompt, on the screen as it is.
  Place reportMenu();

 private:
  // --- prompt line and answers (report_input.cpp) ---
  // Blanks row 23 and writes `text` from its column 1, in the current colours.
  void reportPrompt(const std::string& text);
  // An answer of at most `width` characters typed at the cursor; F1 or
  // Escape shows help page `helpContext`. Backspace on an empty answer
  // returns "\x08".
  std::string reportInput(int width, int helpContext);

  // --- choosing the entries (record_selection.cpp) ---
  Place getByKey();
  Place chooseSearch();
  Place walkFields();
  void askComparison();
  // Rings the bell for a text that is not a number.
  bool checkNumberText(const std::string& text);
  // Where the report will ask whether to sort; for now it goes on unsorted.
  Place offerSort();

  // --- the unsorted walk (entry_scan.cpp) ---
  bool matchesSelection() const;
  Place scanEntryFile();

  // --- the printed page (page_layout.cpp) ---
  void printEntry();
  void printPageHeader();
  // The walk reached its end: the print job is ended, pageNumber is 0.
  void endReport();
  // Ends the print job when something was printed since the walk began.
  void finishPrintout(int location);
  // Sends the composed printer bytes; a retry sends only what did not go.
  void sendToPrinter(int location);

  // --- files (report_program.cpp) ---
  void closeReportFiles();
  // Reads entry record `record` and takes its fields into fieldValues_.
  void readEntry(int location, std::int64_t record);

  Environment& env_;
  TextConsole& console_;
  FilingProgram& filing_;
  std::span<const FieldDef> fieldRows_;
  FieldTable table_;
  ReportState state_;
  IndexState indexState_;
  RecordBuffer recordBuffer_;
  // The fields of the entry in the buffer, index 1 to fieldCount (0 unused),
  // each at its full width.
  std::vector<std::string> fieldValues_;
  std::unique_ptr<RecordFile> entryFile_;
  KeyIndex index_;
  EditorState editorState_;  // the help windows want one; the report pages do not use it
  HelpWindows help_;
  ReportErrorHandler handler_;
  std::string dateText_;
};

}  // namespace vocabolo

// The dictionary report: the DICTIONARY PRINT SCREEN and its menu, the
// choice of entries (by key, by a text in a field or anywhere, or all), and
// the printed pages, unsorted in record order or sorted by the zsort program
// on one of the first three fields. It starts from a clean slate: the filing
// program's files are closed and the report opens the entry file and the
// index by itself, with its own field table and a node cache of 400. It only
// reads the dictionary's files; it writes the sort job and deletes the
// sorted list when it is done with it.
//
// Each step returns the place where control goes next; the steps after the
// menu call one another only forwards (menu, selection, sort step, walk), so
// no chain grows. A printer failure that the user aborts lands in
// reportMenu, which first puts the files back as the menu expects them.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "program/environment.h"
#include "program/error_handlers.h"
#include "program/filing_share.h"
#include "program/place.h"
#include "report/entry_line.h"
#include "report/report_locations.h"
#include "report/report_state.h"
#include "report/sort_check_handler.h"
#include "screen/help_windows.h"
#include "screen/typing.h"
#include "store/field_table.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "store/record_file.h"
#include "store/record_run.h"

namespace vocabolo {

class ReportProgram {
 public:
  // `fieldRows` is the report's field table (the vocabulary entry's nine rows);
  // the rows must outlive the report.
  ReportProgram(Environment& env, FilingShare& filing,
                std::span<const FieldDef> fieldRows = kVocabularyFields);
  ~ReportProgram();

  // Place::EnterReport: everything afresh, the report's error handler, files.
  Place enterReport();
  // Place::OpenReportFiles: the entry file and the index opened, the screen drawn.
  Place openReportFiles();
  // Place::ReportScreen: the whole screen drawn, then the menu.
  Place drawReportScreen();
  // Place::ReportMenu: the count line and the menu prompt, on the screen as it
  // is. Reached from a sorted printout given up after a printer failure, it
  // first closes and deletes the sorted list and opens the entry file and the
  // index again.
  Place reportMenu();

 private:
  // --- prompt line and answers (report_input.cpp) ---
  // Blanks row 23 and writes `text` from its column 1, in the current colours.
  void reportPrompt(const std::string& text);
  // An answer of at most `width` characters typed at the cursor (the line
  // editor with a marked cell, screen/line_editor.h); F1 or Escape shows
  // help page `helpContext`. Backspace on an empty answer returns "\x08".
  // Keys are taken as `typing` says (screen/typing.h).
  std::string reportInput(int width, int helpContext, Typing typing = Typing::Ascii);

  // --- choosing the entries (record_selection.cpp) ---
  Place getByKey();
  Place chooseSearch();
  Place walkFields();
  void askComparison();
  // Rings the bell for a text that is not a number.
  bool checkNumberText(const std::string& text);

  // --- the sort step (sort_step.cpp) ---
  // Asks whether to sort when there are entries and zsort is there; goes on
  // with the unsorted walk or, after zsort has run, the sorted printout.
  Place offerSort();
  // Looks for zsort with the sort check's handler in force.
  bool sortProgramThere();
  // The numbered fields and the question which one to sort on (1 to 3).
  int askSortField();
  // Replaces "ZSORTJOB.CMD" with the job for key field `field`.
  void writeSortJob(int field);
  // Starts zsort and waits until it has ended.
  void runSortProgram();

  // --- the unsorted walk (entry_scan.cpp) ---
  bool matchesSelection() const;
  Place scanEntryFile();

  // --- the sorted printout (sorted_printout.cpp) ---
  // Prints the selected entries in the order of the sorted list, forward or
  // in reverse, with pause, abort, redo and further copies; ends in the
  // report restart.
  Place printSortedList();
  enum class PassEnd { Finished, Redo, Aborted };
  // One walk along the sorted list in printDirection, until its end or a key.
  PassEnd printSortedPass();
  // Reads the list once, then the entry file once in record order, and
  // gathers what the passes print of the entries at the list's places, in
  // the list's order.
  void gatherListedEntries();
  // Prints list place `position` as it is read now, in the pass's own step:
  // a place the gathering could not tell.
  void printListPlaceRead(std::int64_t position);
  // Closes every file, deletes the sorted list and starts the report afresh.
  Place restartReport();
  // The sorted list closed and deleted, the entry file and the index open as
  // at start-up; nothing when the files already stand so. A printer failure
  // aborted during the sort step or the sorted printout leaves them otherwise.
  void restoreStartArrangement();

  // --- the printed page (page_layout.cpp) ---
  // printEntry prints fields 1 to this.
  static constexpr int kPrintedFields = 3;
  // The line of an entry as the page lays it out.
  static EntryLine entryLayout();
  void printEntry();
  void printPageHeader();
  // The walk reached its end: the print job is ended, pageNumber is 0.
  void endReport();
  // Ends the print job when something was printed since the walk began.
  void finishPrintout(int location);
  // Sends the composed printer bytes; a retry sends only what did not go.
  void sendToPrinter(int location);
  // A trapped step of a walk that prints: should it fail, what was printed
  // so far goes to the printer before the handler tells of the failure (and
  // perhaps waits on the user, or ends the program).
  template <class Body>
  void printoutStep(int location, Body&& body) {
    env_.trap.attempt(location, [&] {
      try {
        body();
      } catch (const RunTimeError&) {
        sendToPrinter(loc::kPrintEntryLine);
        throw;
      }
    });
  }

  // --- files (report_program.cpp) ---
  // The entry file and the index opened, the control record read.
  void openEntryFileAndIndex();
  // Closes every file the report holds, the sorted list too.
  void closeReportFiles();
  // Reads entry record `record` alone; its fields are then fieldValues(1
  // to fieldCount).
  void readEntry(int location, std::int64_t record);
  // Makes entry record `record` of the walk in record order the entry
  // looked at, reading the part of the file from there on when the part
  // read last does not hold it; `last` is the walk's last record.
  void takeScannedEntry(std::int64_t record, std::int64_t last);
  // Field i of the entry looked at, at its full width.
  std::string_view fieldValues(int i) const { return fieldIn(table_, entry_, i); }

  Environment& env_;
  TextConsole& console_;
  Printer& printer_;
  FilingShare& filing_;
  std::span<const FieldDef> fieldRows_;
  FieldTable table_;
  ReportState state_;
  IndexState indexState_;
  // The entry looked at: in entryRecord_, entryPart_ or listed_, good until
  // that is read again, so that a walk copies no entry.
  std::string_view entry_;
  std::string entryRecord_;
  // The part of the entry file that a walk in record order reads at a time.
  RecordRun entryPart_;
  std::unique_ptr<RecordFile> entryFile_;
  // Open only while a sorted list is printed; the index is closed then.
  std::unique_ptr<RecordFile> sortedList_;
  // What the passes over a sorted list print, gathered in the list's order
  // so that a pass reads it in sequence: for each place of the list, whether
  // it is printed from here, not printed, or read in the pass; and the first
  // `width` bytes (up to the last printed field) of the entry at each place
  // printed from here, place p at (p - 1) * width in `printed`.
  enum class ListedPlace : std::uint8_t { ReadInPass, Printed, NotTaken };
  struct ListedEntries {
    std::size_t width = 0;
    std::vector<ListedPlace> places;
    std::unique_ptr<char[]> printed;  // left unset where nothing is printed
  };
  ListedEntries listed_;
  // The printed line of an entry (page_layout.cpp).
  EntryLine entryLine_;
  KeyIndex index_;
  HelpWindows help_;
  ReportErrorHandler handler_;
  SortCheckHandler sortCheck_;
  std::optional<std::string> sortProgram_;  // where zsort was found
  std::string dateText_;
};

}  // namespace vocabolo

// The dictionary report: the DICTIONARY PRINT SCREEN and its menu, the
// choice of entries (by key, by a text in a field or anywhere, or all), the
// optional sort, and the printed pages. It starts from a clean slate: the
// filing program's files are closed and the report opens its own.
#pragma once

#include "filing/environment.h"
#include "filing/filing_program.h"
#include "filing/place.h"

namespace vocabolo {

class ReportProgram {
 public:
  ReportProgram(Environment& env, FilingProgram& filing);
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
  Environment& env_;
  FilingProgram& filing_;
};

}  // namespace vocabolo

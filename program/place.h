// The places of the program. Every screen routine returns the place where
// control goes next and one loop dispatches, so "go to the main screen"
// never nests a call deeper.
#pragma once

namespace vocabolo {

enum class Place {
  Title,          // first start only: the title screen
  RestartFiling,  // restartFilingProgram: everything afresh, files reopened
  EntryScreen,    // showEntryScreen: the entry screen drawn anew, then the main menu
  MainMenu,
  QuizMenu,
  Add,
  Get,
  Search,
  QuizEnglishToItalian,
  QuizItalianToEnglish,
  EnterReport,      // the report starts from a clean slate
  OpenReportFiles,  // the report's files opened again, then its screen
  ReportScreen,     // drawReportScreen, then the report menu
  ReportMenu,
  End,  // Program end: white on black, screen cleared, files closed, status 0
};

// Thrown by an error handler that resumes at a fixed place.
struct Jump {
  Place place;
};

}  // namespace vocabolo

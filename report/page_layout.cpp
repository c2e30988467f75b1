// The printed page: one 78-character line per entry (English, Italian and
// the pronunciation hint) and a header before every 55 entry lines. Page
// breaks are counted lines only: no form feed, and nothing after the last
// entry. The lines are composed and sent in batches of 64 KiB, in a trapped
// step; the walks send what is composed before anything waits on the user
// and when they end. A retry after a printer failure sends only what did
// not get through.
#include "console/number_format.h"
#include "report/report_locations.h"
#include "report/report_program.h"

namespace vocabolo {

namespace {

constexpr int kTextColumn = 5;
constexpr int kItalianColumn = 31;
constexpr int kSoundsLikeColumn = 57;
constexpr int kPageGapLines = 4;  // before the header of every page after the first
constexpr int kRuleLength = 75;
// What is composed is sent once it comes to this much: a printout of a
// whole dictionary costs a few dozen writes, not one a line or a page.
constexpr std::size_t kPrinterBatchBytes = 64 * 1024;

}  // namespace

void ReportProgram::sendToPrinter(int location) {
  env_.trap.attempt(location, [&] { console_.flushPrinter(); });
}

void ReportProgram::printEntry() {
  if (state_.linesLeft <= 0) printPageHeader();
  // Each field from its column, then the blanks that follow it.
  struct Piece {
    int column;
    std::string_view text;
    std::string_view after;
  };
  const Piece pieces[] = {{kTextColumn, fieldValues(1), " "},
                          {kItalianColumn, fieldValues(2), " "},
                          {kSoundsLikeColumn, fieldValues(3), "  "}};
  // Composed as one text when nothing in it moves the printer's column
  // otherwise than a character at a time: no tab back, the line within the
  // printer's width, no line end among the fields' bytes. Else piece by
  // piece, which prints the same where the line can be composed.
  int column = console_.printerColumn();
  bool composed = true;
  printLine_.clear();
  for (const Piece& piece : pieces) {
    if (column > piece.column) {
      composed = false;
      break;
    }
    printLine_.append(static_cast<std::size_t>(piece.column - column), ' ');
    printLine_.append(piece.text).append(piece.after);
    column = piece.column + static_cast<int>(piece.text.size() + piece.after.size());
  }
  composed = composed && column <= kPrinterLineWidth &&
             printLine_.find('\r') == std::string::npos &&
             printLine_.find('\n') == std::string::npos;
  if (composed) {
    printLine_.append("\r\n");
    console_.printText(printLine_);
  } else {
    for (const Piece& piece : pieces) {
      console_.printTab(piece.column);
      console_.printText(piece.text);
      console_.printText(piece.after);
    }
    console_.printLine();
  }
  --state_.linesLeft;
  if (console_.printerPendingBytes() >= kPrinterBatchBytes) sendToPrinter(loc::kPrintEntryLine);
}

void ReportProgram::printPageHeader() {
  ++state_.pageNumber;
  if (state_.pageNumber > 1) {
    for (int i = 0; i < kPageGapLines; ++i) console_.printLine();
  }
  console_.printLine();

  // The title and the date go out as one line with a line feed between
  // them and no carriage return.
  console_.printTab(kTextColumn);
  console_.printText(std::string(kReportTitle) + "  Page -" + formatNumber(state_.pageNumber));
  console_.printText("\n");
  console_.printLine("    Date: " + dateText_);

  console_.printLine(" ");
  console_.printLine(" ");

  console_.printTab(kTextColumn);
  console_.printText("ENGLISH ");
  console_.printTab(kItalianColumn);
  console_.printText("ITALIAN ");
  console_.printTab(kSoundsLikeColumn);
  console_.printLine("SOUNDS LIKE  ");

  console_.printTab(kTextColumn);
  console_.printLine(std::string(kRuleLength, '='));

  state_.linesLeft = kLinesPerPage;
}

void ReportProgram::finishPrintout(int location) {
  // A print command prints the job when it is finished.
  if (state_.pageNumber > 0) env_.trap.attempt(location, [&] { console_.finishPrintJob(); });
}

void ReportProgram::endReport() {
  finishPrintout(loc::kEndReportJob);
  state_.pageNumber = 0;
}

}  // namespace vocabolo

// The printed page: one 78-character line per entry (English, Italian and
// the pronunciation hint) and a header before every 55 entry lines. Page
// breaks are counted lines only: no form feed, and nothing after the last
// entry. The lines are composed and sent in batches of 64 KiB, in a trapped
// step; the walks send what is composed before anything waits on the user
// and when they end. A retry after a printer failure sends only what did
// not get through.
#include <array>
#include <string_view>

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

EntryLine ReportProgram::entryLayout() {
  return EntryLine({{{kTextColumn, " "}, {kItalianColumn, " "}, {kSoundsLikeColumn, "  "}}},
                   kPrinterLineWidth);
}

void ReportProgram::printEntry() {
  if (state_.linesLeft <= 0) printPageHeader();
  const std::array<std::string_view, EntryLine::kFields> fields = {fieldValues(1), fieldValues(2),
                                                                   fieldValues(3)};
  const std::string_view line = entryLine_.compose(console_.printerColumn(), fields);
  if (!line.empty()) {
    console_.printText(line);
  } else {
    for (std::size_t i = 0; i < EntryLine::kFields; ++i) {
      console_.printTab(entryLine_.places()[i].column);
      console_.printText(fields[i]);
      console_.printText(entryLine_.places()[i].after);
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

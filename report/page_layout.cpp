// The printed page: one 78-character line per entry (English, Italian and
// the pronunciation hint) and a header before every 55 entry lines. Page
// breaks are counted lines only: no form feed, and nothing after the last
// entry. Every line is composed first and then sent in a trapped step, so a
// retry after a printer failure sends only what did not get through.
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

}  // namespace

void ReportProgram::sendToPrinter(int location) {
  env_.trap.step(location, [&] { console_.flushPrinter(); });
}

void ReportProgram::printEntry() {
  if (state_.linesLeft <= 0) printPageHeader();
  const auto field = [&](int i) -> const std::string& {
    return fieldValues_[static_cast<std::size_t>(i)];
  };
  console_.printTab(kTextColumn);
  console_.printText(field(1) + " ");
  console_.printTab(kItalianColumn);
  console_.printText(field(2) + " ");
  console_.printTab(kSoundsLikeColumn);
  console_.printLine(field(3) + "  ");
  sendToPrinter(loc::kPrintEntryLine);
  --state_.linesLeft;
}

void ReportProgram::printPageHeader() {
  ++state_.pageNumber;
  if (state_.pageNumber > 1) {
    for (int i = 0; i < kPageGapLines; ++i) console_.printLine();
    sendToPrinter(loc::kPrintHeader);
  }
  console_.printLine();
  sendToPrinter(loc::kPrintHeader);

  // The title and the date go out as one line with a line feed between
  // them and no carriage return.
  console_.printTab(kTextColumn);
  console_.printText(std::string(kReportTitle) + "  Page -" + formatNumber(state_.pageNumber));
  console_.printText("\n");
  console_.printLine("    Date: " + dateText_);
  sendToPrinter(loc::kPrintHeader);

  console_.printLine(" ");
  sendToPrinter(loc::kPrintHeader);
  console_.printLine(" ");
  sendToPrinter(loc::kPrintHeader);

  console_.printTab(kTextColumn);
  console_.printText("ENGLISH ");
  console_.printTab(kItalianColumn);
  console_.printText("ITALIAN ");
  console_.printTab(kSoundsLikeColumn);
  console_.printLine("SOUNDS LIKE  ");
  sendToPrinter(loc::kPrintHeader);

  console_.printTab(kTextColumn);
  console_.printLine(std::string(kRuleLength, '='));
  sendToPrinter(loc::kPrintHeader);

  state_.linesLeft = kLinesPerPage;
}

void ReportProgram::finishPrintout(int location) {
  // A print command prints the job when it is finished.
  if (state_.pageNumber > 0) env_.trap.step(location, [&] { console_.finishPrintJob(); });
}

void ReportProgram::endReport() {
  finishPrintout(loc::kEndReportJob);
  state_.pageNumber = 0;
}

}  // namespace vocabolo

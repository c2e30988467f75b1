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
  env_.trap.attempt(location, [&] { printer_.flush(); });
}

EntryLine ReportProgram::entryLayout() {
  return EntryLine({{{kTextColumn, " "}, {kItalianColumn, " "}, {kSoundsLikeColumn, "  "}}},
                   kPrinterLineWidth);
}

void ReportProgram::printEntry() {
  if (state_.linesLeft <= 0) printPageHeader();
  const std::array<std::string_view, EntryLine::kFields> fields = {fieldValues(1), fieldValues(2),
                                                                   fieldValues(3)};
  const std::string_view line = entryLine_.compose(printer_.column(), fields);
  if (!line.empty()) {
    printer_.print(line);
  } else {
    for (std::size_t i = 0; i < EntryLine::kFields; ++i) {
      printer_.tabTo(entryLine_.places()[i].column);
      printer_.print(fields[i]);
      printer_.print(entryLine_.places()[i].after);
    }
    printer_.printLine();
  }
  --state_.linesLeft;
  if (printer_.pendingBytes() >= kPrinterBatchBytes) sendToPrinter(loc::kPrintEntryLine);
}

void ReportProgram::printPageHeader() {
  ++state_.pageNumber;
  if (state_.pageNumber > 1) {
    for (int i = 0; i < kPageGapLines; ++i) printer_.printLine();
  }
  printer_.printLine();

  // The title and the date go out as one line with a line feed between
  // them and no carriage return.
  printer_.tabTo(kTextColumn);
  printer_.print(std::string(kReportTitle) + "  Page -" + formatNumber(state_.pageNumber));
  printer_.print("\n");
  printer_.printLine("    Date: " + dateText_);

  printer_.printLine(" ");
  printer_.printLine(" ");

  printer_.tabTo(kTextColumn);
  printer_.print("ENGLISH ");
  printer_.tabTo(kItalianColumn);
  printer_.print("ITALIAN ");
  printer_.tabTo(kSoundsLikeColumn);
  printer_.printLine("SOUNDS LIKE  ");

  printer_.tabTo(kTextColumn);
  printer_.printLine(std::string(kRuleLength, '='));

  state_.linesLeft = kLinesPerPage;
}

void ReportProgram::finishPrintout(int location) {
  // A print command prints the job when it is finished.
  if (state_.pageNumber > 0) env_.trap.attempt(location, [&] { printer_.finishJob(); });
}

void ReportProgram::endReport() {
  finishPrintout(loc::kEndReportJob);
  state_.pageNumber = 0;
}

}  // namespace vocabolo

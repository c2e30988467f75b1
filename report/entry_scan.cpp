// The unsorted report: the entry file walked in record order, read a part
// of about a megabyte at a time, each entry that the selection takes
// printed once. Any key stops the walk before the next entry.
#include "report/report_locations.h"
#include "report/report_program.h"
#include "report/selection_rules.h"
#include "store/zero_bytes.h"

namespace vocabolo {

namespace {

const std::string kStopPrompt = "     <S>top - ";

}  // namespace

bool ReportProgram::matchesSelection() const {
  switch (state_.selectionMode) {
    case SelectionMode::Anywhere:
      for (int i = 1; i <= table_.fieldCount(); ++i) {
        if (occursIn(fieldValues(i), state_.searchText)) return true;
      }
      return false;
    case SelectionMode::Equal:
    case SelectionMode::Less:
    case SelectionMode::Greater:
      return numberMatches(state_.selectionMode, fieldValues(state_.searchField),
                           state_.searchText);
    case SelectionMode::FieldText:
      return occursIn(fieldValues(state_.searchField), state_.searchText);
    case SelectionMode::All:
      return !allZero(fieldValues(1));  // a deleted entry is all zero bytes
  }
  return false;
}

Place ReportProgram::scanEntryFile() {
  reportPrompt(kStopPrompt);
  std::int64_t recordCount = 0;
  env_.trap.attempt(loc::kReportScanLength, [&] { recordCount = entryFile_->recordCountWhole(); });
  const auto stopped = [&] {
    if (console_.inkey().empty()) return false;
    finishPrintout(loc::kEndReportJob);
    return true;
  };
  entryPart_.clear();  // read afresh
  for (std::int64_t record = 1; record <= recordCount; ++record) {
    if (stopped()) return Place::ReportScreen;
    takeScannedEntry(record, recordCount);
    if (state_.selectionMode != SelectionMode::Anywhere) {
      if (matchesSelection()) printEntry();
      continue;
    }
    // Field by field, so that an entry with the text in two fields is
    // printed once, and a key stops the walk between fields too.
    bool printed = false;
    for (int i = 1; i <= table_.fieldCount(); ++i) {
      if (!printed && occursIn(fieldValues(i), state_.searchText)) {
        printEntry();
        printed = true;
        reportPrompt(kStopPrompt);
      } else if (stopped()) {
        return Place::ReportScreen;
      }
    }
  }
  endReport();
  return Place::ReportScreen;
}

}  // namespace vocabolo

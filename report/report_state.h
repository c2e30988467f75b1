// The report's working state and its fixed values. The state lives only
// while the report runs: entering the report assigns a fresh ReportState, so
// every field starts at 0, empty or off.
#pragma once

#include <optional>
#include <string>

#include "platform/number_text.h"

namespace vocabolo {

inline constexpr int kLinesPerPage = 55;
inline constexpr const char* kReportTitle = "ENGLISH/ITALIAN/ENGLISH DICTIONARY";
inline constexpr int kPrinterLineWidth = 132;

// Which entries a search prints (ReportState::selectionMode).
namespace selection {
inline constexpr int kAnywhere = 0;   // the search text in any of the fields
inline constexpr int kEqual = 1;      // numeric field: the same number
inline constexpr int kLess = 2;       // numeric field: a smaller number
inline constexpr int kGreater = 3;    // numeric field: a greater number
inline constexpr int kFieldText = 4;  // the search text in the chosen field
inline constexpr int kAll = 5;        // every entry that is not deleted

// The comparison of a numeric field's mode (kEqual, kLess, kGreater); none
// for the other modes.
inline std::optional<Comparison> comparisonOf(int selectionMode) {
  switch (selectionMode) {
    case kEqual:
      return Comparison::Equal;
    case kLess:
      return Comparison::Less;
    case kGreater:
      return Comparison::Greater;
    default:
      return std::nullopt;
  }
}
}  // namespace selection

struct ReportState {
  bool getMode = false;    // on while a Get by key prints
  int selectionMode = 0;   // selection::k...
  std::string searchText;  // the text or number typed for a search
  int searchField = 0;     // the field of a field search, 1-9
  int linesLeft = 0;       // entry lines still free on the page
  int pageNumber = 0;      // the page being printed, 0 outside a printout
  int printDirection = 0;  // +1 or -1 along the sorted list
  int helpContext = 0;     // the help page of the waiting prompt
};

}  // namespace vocabolo

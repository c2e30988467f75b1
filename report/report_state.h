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

// Which entries a search prints, by its documented number.
enum class SelectionMode {
  Anywhere = 0,   // the search text in any of the fields
  Equal = 1,      // numeric field: the same number
  Less = 2,       // numeric field: a smaller number
  Greater = 3,    // numeric field: a greater number
  FieldText = 4,  // the search text in the chosen field
  All = 5,        // every entry that is not deleted
};

// The comparison of a numeric field's mode (Equal, Less, Greater); none for
// the other modes.
inline std::optional<Comparison> comparisonOf(SelectionMode mode) {
  switch (mode) {
    case SelectionMode::Equal:
      return Comparison::Equal;
    case SelectionMode::Less:
      return Comparison::Less;
    case SelectionMode::Greater:
      return Comparison::Greater;
    default:
      return std::nullopt;
  }
}

// The mode that prints the entries whose number compares so.
inline SelectionMode selectionModeOf(Comparison comparison) {
  switch (comparison) {
    case Comparison::Equal:
      return SelectionMode::Equal;
    case Comparison::Less:
      return SelectionMode::Less;
    case Comparison::Greater:
      break;
  }
  return SelectionMode::Greater;
}

struct ReportState {
  bool getMode = false;  // on while a Get by key prints
  SelectionMode selectionMode = SelectionMode::Anywhere;
  std::string searchText;  // the text or number typed for a search
  int searchField = 0;     // the field of a field search, 1-9
  int linesLeft = 0;       // entry lines still free on the page
  int pageNumber = 0;      // the page being printed, 0 outside a printout
  int printDirection = 0;  // +1 or -1 along the sorted list
  int helpContext = 0;     // the help page of the waiting prompt
};

}  // namespace vocabolo

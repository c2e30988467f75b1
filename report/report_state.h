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

// Which entries a search prints, by its number.
enum class SelectionMode {
  Anywhere = 0,   // the search text in any of the fields
  Equal = 1,      // numeric field: the same number
  Less = 2,       // numeric field: a smaller number
  Greater = 3,    // numeric field: a greater number
  FieldText = 4,  // the search text in the chosen field
  All = 5,        // every entry that is not deleted
};

// The modes of a numeric field, each with the comparison it prints by.
struct ComparisonMode {
  SelectionMode mode;
  Comparison comparison;
};
inline constexpr ComparisonMode kComparisonModes[] = {
    {SelectionMode::Equal, Comparison::Equal},
    {SelectionMode::Less, Comparison::Less},
    {SelectionMode::Greater, Comparison::Greater},
};

// The comparison of a numeric field's mode; none for the other modes.
inline std::optional<Comparison> comparisonOf(SelectionMode mode) {
  for (const ComparisonMode& entry : kComparisonModes) {
    if (entry.mode == mode) return entry.comparison;
  }
  return std::nullopt;
}

// The mode that prints the entries whose number compares so.
inline SelectionMode selectionModeOf(Comparison comparison) {
  for (const ComparisonMode& entry : kComparisonModes) {
    if (entry.comparison == comparison) return entry.mode;
  }
  return SelectionMode::Anywhere;  // not reached: every comparison has its mode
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

/*
 * Decides by plain text search or by comparing leading numbers whether a field's text meets the
 * search, keeping no state between calls.
 */
#include "report/selection_rules.h"

#include <optional>

#include "platform/number_text.h"

namespace vocabolo {

bool occursIn(std::string_view field, std::string_view text) {
  // An empty text is found at position 0, so it matches every field.
  return field.find(text) != std::string_view::npos;
}

bool numberMatches(SelectionMode mode, std::string_view field, std::string_view searchText) {
  const std::optional<Comparison> comparison = comparisonOf(mode);
  // A mode without a comparison stops at the first test, so the empty optional is not read.
  return comparison && numberCompares(leadingNumber(field), *comparison, leadingNumber(searchText));
}

}  // namespace vocabolo

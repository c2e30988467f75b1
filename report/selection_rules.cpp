#include "report/selection_rules.h"

#include "report/report_state.h"
#include "store/number_text.h"

namespace vocabolo {

bool occursIn(std::string_view field, std::string_view text) {
  return field.find(text) != std::string_view::npos;
}

bool numberMatches(int selectionMode, std::string_view field, std::string_view searchText) {
  const double value = leadingNumber(field);
  const double wanted = leadingNumber(searchText);
  switch (selectionMode) {
    case selection::kEqual:
      return value == wanted;
    case selection::kLess:
      return value < wanted;
    case selection::kGreater:
      return value > wanted;
    default:
      return false;
  }
}

bool isNumberText(std::string_view text) {
  bool point = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '-' || c > '9') return false;  // '-', '.', '/' and the digits
    if (c == '.') {
      if (point) return false;
      point = true;
    }
    if (c == '-' && i != 0) return false;  // a second "-" is never first either
  }
  return true;
}

}  // namespace vocabolo

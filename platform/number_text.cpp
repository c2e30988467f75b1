/*
 * Reads, checks and compares the numbers that texts hold. leadingNumber takes what it can from the
 * front and falls back to 0, while isNumberText judges the whole text by its characters alone, so
 * it also passes "-" and "1/2", which leadingNumber reads as 0 and 1.
 */
#include "platform/number_text.h"

#include <cmath>
#include <string>

namespace vocabolo {

// Scans sign, whole part, fraction and exponent in that order: "-1.5E2" gives 1, then 1.5, then
// 150, and the sign last makes it -150.
double leadingNumber(std::string_view text) {
  // Blanks do not end a number ("1 2" reads 12): take the text without them.
  std::string compact;
  for (char c : text) {
    if (c != ' ' && c != '\t') compact += c;
  }
  std::size_t i = 0;
  double sign = 1.0;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) {
    if (compact[i] == '-') sign = -1.0;
    ++i;
  }
  double value = 0.0;
  bool digits = false;
  while (i < compact.size() && compact[i] >= '0' && compact[i] <= '9') {
    value = value * 10.0 + (compact[i++] - '0');
    digits = true;
  }
  if (i < compact.size() && compact[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < compact.size() && compact[i] >= '0' && compact[i] <= '9') {
      value += (compact[i++] - '0') * scale;
      scale /= 10.0;
      digits = true;
    }
  }
  // A sign or a point alone, as in "-.", is no number, whatever follows it.
  if (!digits) return 0.0;
  if (i < compact.size() &&
      (compact[i] == 'E' || compact[i] == 'e' || compact[i] == 'D' || compact[i] == 'd')) {
    std::size_t j = i + 1;
    int exponentSign = 1;
    if (j < compact.size() && (compact[j] == '+' || compact[j] == '-')) {
      if (compact[j] == '-') exponentSign = -1;
      ++j;
    }
    int exponent = 0;
    bool exponentDigits = false;
    // The bound stops the scan before the int can overflow: 399 may still take one digit, so the
    // largest exponent is 3999.
    while (j < compact.size() && compact[j] >= '0' && compact[j] <= '9' && exponent < 400) {
      exponent = exponent * 10 + (compact[j++] - '0');
      exponentDigits = true;
    }
    // With no digit after the letter, as in "2E+", the value stays 2.
    if (exponentDigits) value *= std::pow(10.0, exponentSign * exponent);
  }
  return sign * value;
}

bool isNumberText(std::string_view text, Blanks blanks) {
  bool point = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    if (code == ' ' && blanks == Blanks::Pass) continue;
    if (code < '-' || code > '9') return false;  // '-', '.', '/' and the digits
    if (code == '.') {
      if (point) return false;
      point = true;
    }
    // The position counts passed blanks too, so " -5" is refused even under Blanks::Pass.
    if (code == '-' && i != 0) return false;  // a second "-" is never first either
  }
  return true;
}

// Equal is exact, without a tolerance, and a NaN on either side makes every comparison false.
bool numberCompares(double value, Comparison comparison, double wanted) {
  switch (comparison) {
    case Comparison::Equal:
      return value == wanted;
    case Comparison::Less:
      return value < wanted;
    case Comparison::Greater:
      return value > wanted;
  }
  return false;
}

}  // namespace vocabolo

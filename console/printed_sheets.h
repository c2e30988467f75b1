// The paper of one print job as the old printer laid it out: continuous
// paper of 66 lines a sheet from the top of form, 80 columns a line. A
// carriage return (13) takes the head back to column 1 and a line feed (10)
// moves the paper up one line and nothing else, so text after a line feed
// alone goes on in the next line from the column where it stopped; a form
// feed (12) moves to the top of the next sheet at column 1. A character
// that would go past column 80 starts the next line, as the printer ended a
// full line by itself. Other control codes print nothing. A blank leaves
// the paper as it is; a character struck over another takes its place.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer_charset.h"

namespace vocabolo {

inline constexpr int kSheetLines = 66;
inline constexpr int kSheetColumns = 80;

// One sheet: each line's characters from column 1, blanks where nothing was
// printed, as far as the line was printed on.
struct PrintedSheet {
  std::array<std::u32string, kSheetLines> lines;
};

// The sheets the job's printer stream, in `charset`, is laid out on: every
// sheet up to the last that something (a blank included) was printed on;
// one blank sheet when nothing was.
std::vector<PrintedSheet> layOutOnSheets(std::string_view stream, PrinterCharset charset);

}  // namespace vocabolo

// A PDF as poppler's own tools read it: pdfinfo for the pages and their
// size, pdftotext -layout for the text of a page line by line, and
// pdftotext -bbox for where each word stands, from which a page of
// monospace text is put back on its grid of lines and columns.
#pragma once

#include <string>
#include <vector>

namespace vocabolo::testing {

struct PdfInfo {
  int pages = 0;
  double width = 0;  // of the first page, in points
  double height = 0;
  std::string sizeName;  // what pdfinfo calls it: "A4", "letter", or ""
};
PdfInfo pdfInfo(const std::string& path);

// The lines of page `page` (from 1) as pdftotext -layout gives them,
// without trailing blanks, and without the blank lines around them.
std::vector<std::string> pdfLayoutLines(const std::string& path, int page);

// The text of a page of monospace text on its grid: each word at the line
// and column its place gives (a word's width over its letters is the
// column's width; the closest two lines are one line apart), counted from
// the top line and the leftmost column that hold a word.
struct PdfGrid {
  std::vector<std::string> lines;  // UTF-8, blanks between the words
  double left = 0;                 // where the leftmost column starts, in points
  double top = 0;                  // the top of the top line
  double columnWidth = 0;
  double linePitch = 0;
  double pageWidth = 0;
  double pageHeight = 0;
};
PdfGrid pdfGrid(const std::string& path, int page);

}  // namespace vocabolo::testing

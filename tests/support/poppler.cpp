/*
 * Runs poppler's command-line tools through the shell and parses what they print. Page text comes
 * back either as pdftotext laid it out or rebuilt from word boxes, where the smallest gap between
 * lines and one word's letter width give the grid that each word is rounded onto. A failed command
 * fails the test without ending it, so parsing goes on with whatever was printed.
 */
#include "tests/support/poppler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

#include "tests/support/shell_run.h"

// A test program that reads rendered PDFs has rendered them, and so loaded
// fontconfig, whose parser of its own configuration loses a few hundred
// bytes once a process (fontconfig 2.14, inside FcInitLoadConfigAndFonts):
// not this program's to free, so the leak check passes over that library.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace vocabolo::testing {

namespace {

// What a command printed; a failure of the test when it did not end well.
std::string outputOf(const std::string& command) {
  ShellRun run = runShell(command);
  if (run.status != 0) ADD_FAILURE() << command << " failed";
  return std::move(run.out);
}

std::string quoted(const std::string& path) {
  std::string out = "'";
  // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and opens
  // them again: it's becomes 'it'\''s'.
  for (const char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string pageOption(int page) {
  return " -f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
}

// The value of attribute `name` in an element of pdftotext -bbox.
double attribute(const std::string& element, const std::string& name) {
  const std::size_t at = element.find(" " + name + "=\"");
  // The 3 skips the blank, the equals sign and the opening quote; stod stops at the closing one. A
  // missing attribute gives 0.
  return at == std::string::npos ? 0 : std::stod(element.substr(at + name.size() + 3));
}

std::string unescaped(std::string text) {
  // The ampersand comes last: decoded first, &amp;lt; would turn into &lt; and then into a bare
  // less-than sign, instead of ending as &lt;.
  for (const auto& [entity, character] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;) {
      text.replace(at, std::string(entity).size(), character);
    }
  }
  return text;
}

std::size_t lettersIn(const std::string& utf8) {
  // UTF-8 continuation bytes (10xxxxxx) are left out, so più counts 3 letters in 4 bytes.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

struct Word {
  double xMin = 0;
  double yMin = 0;
  double xMax = 0;
  std::string text;
};

}  // namespace

PdfInfo pdfInfo(const std::string& path) {
  PdfInfo info;
  std::istringstream lines(outputOf("pdfinfo " + quoted(path)));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Pages:")) {
      info.pages = std::stoi(line.substr(6));
    } else if (line.starts_with("Page size:")) {
      // "Page size:      595.276 x 841.89 pts (A4)"
      std::istringstream size(line.substr(10));
      std::string by;
      size >> info.width >> by >> info.height;
      const std::size_t open = line.find('(');
      if (open != std::string::npos) {
        info.sizeName = line.substr(open + 1, line.rfind(')') - open - 1);
      }
    }
  }
  return info;
}

std::vector<std::string> pdfLayoutLines(const std::string& path, int page) {
  std::istringstream text(outputOf("pdftotext -layout" + pageOption(page) + quoted(path) + " -"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    // On a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // line is erased. The form feed is what pdftotext puts at a page's end.
    line.erase(line.find_last_not_of(" \f") + 1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  const auto first = std::find_if(lines.begin(), lines.end(), [](auto& l) { return !l.empty(); });
  lines.erase(lines.begin(), first);
  return lines;
}

PdfGrid pdfGrid(const std::string& path, int page) {
  const std::string html = outputOf("pdftotext -bbox" + pageOption(page) + quoted(path) + " -");
  PdfGrid grid;
  std::vector<Word> words;
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    const std::size_t end = html.find('>', at);
    const std::string element = html.substr(at, end - at + 1);
    if (element.starts_with("<page ")) {
      grid.pageWidth = attribute(element, "width");
      grid.pageHeight = attribute(element, "height");
    } else if (element.starts_with("<word ")) {
      const std::size_t close = html.find("</word>", end);
      words.push_back({attribute(element, "xMin"), attribute(element, "yMin"),
                       attribute(element, "xMax"),
                       unescaped(html.substr(end + 1, close - end - 1))});
    }
  }
  // A page without words still gives its size.
  if (words.empty()) return grid;
  std::vector<double> tops;
  for (const Word& word : words) tops.push_back(word.yMin);
  std::sort(tops.begin(), tops.end());
  grid.linePitch = 0;
  for (std::size_t i = 1; i < tops.size(); ++i) {
    const double step = tops[i] - tops[i - 1];
    // Steps of up to half a point count as the same line. Tops at 72, 72, 84 and 108 give steps of
    // 0, 12 and 24, so a pitch of 12.
    if (step > 0.5 && (grid.linePitch == 0 || step < grid.linePitch)) grid.linePitch = step;
  }
  grid.top = tops.front();
  grid.left = std::min_element(words.begin(), words.end(), [](auto& a, auto& b) {
                return a.xMin < b.xMin;
              })->xMin;
  // In monospace text any word will do: casa, 24 points wide, gives columns of 6 points.
  grid.columnWidth = (words.front().xMax - words.front().xMin) /
                     static_cast<double>(lettersIn(words.front().text));
  const auto rowOf = [&](const Word& word) {
    // With all words on one line the pitch stays 0, and every word goes to row 0.
    return static_cast<std::size_t>(
        grid.linePitch > 0 ? std::lround((word.yMin - grid.top) / grid.linePitch) : 0);
  };
  std::sort(words.begin(), words.end(), [&](const Word& a, const Word& b) {
    // Rows are compared, not tops, so that words of one line whose tops differ slightly still sort
    // from left to right.
    return rowOf(a) != rowOf(b) ? rowOf(a) < rowOf(b) : a.xMin < b.xMin;
  });
  for (const Word& word : words) {
    const std::size_t row = rowOf(word);
    const auto column =
        static_cast<std::size_t>(std::lround((word.xMin - grid.left) / grid.columnWidth));
    if (grid.lines.size() <= row) grid.lines.resize(row + 1);
    std::string& line = grid.lines[row];
    const std::size_t letters = lettersIn(line);
    // Padding counts letters, not bytes: a line of 4 letters and a word at column 6 get 2 blanks
    // between them.
    if (letters < column) line.append(column - letters, ' ');
    line += (letters > column ? " " : "") + word.text;  // an overlap shows as one blank
  }
  return grid;
}

}  // namespace vocabolo::testing

// The entry screen: three boxes for the words, two for the phrases and one
// for the pronunciation, on blue, with the date and the word count.
#include <string>
#include <vector>

#include "filing/filing_locations.h"
#include "filing/filing_program.h"
#include "screen/console_texts.h"

namespace vocabolo {

namespace {

// Box-drawing characters of code page 437. They all lie above 127, so they are held unsigned and
// converted to char only when the text is built.
constexpr unsigned char kDoubleTopLeft = 201, kDoubleHorizontal = 205, kDoubleTopRight = 187,
                        kDoubleVertical = 186, kDoubleBottomLeft = 200, kDoubleBottomRight = 188,
                        kSingleTopLeft = 218, kSingleHorizontal = 196, kSingleTopRight = 191,
                        kSingleVertical = 179, kSingleBottomLeft = 192, kSingleBottomRight = 217;

// The width counts the fill alone; the two edges come on top, so 22 gives 24 columns and 70 gives
// 72.
std::string framed(unsigned char left, char fill, int width, unsigned char right) {
  return std::string(1, static_cast<char>(left)) + std::string(width, fill) +
         std::string(1, static_cast<char>(right));
}

// Three boxes of 24 columns make 72, the same width as one single-line box of 70 plus its edges.
std::string threeTimes(const std::string& box) {
  return box + box + box;
}

struct ScreenLine {
  int row;
  ColorPair colors;
  std::string text;
};

std::vector<ScreenLine> entryScreenLines() {
  const char doubleLine = static_cast<char>(kDoubleHorizontal);
  const char singleLine = static_cast<char>(kSingleHorizontal);
  const std::string singleTop = framed(kSingleTopLeft, singleLine, 70, kSingleTopRight);
  const std::string singleSide = framed(kSingleVertical, ' ', 70, kSingleVertical);
  const std::string singleBottom = framed(kSingleBottomLeft, singleLine, 70, kSingleBottomRight);
  std::vector<ScreenLine> lines = {
      {1, kFilingScreen, " DATE:                 ENGLISH - ITALIAN - ENGLISH"},
      {2, kFilingScreen, "                               VOCABOLARI"},
      {3, kFilingScreen, ""},
      {4, kFilingScreen, "        ENGLISH                 ITALIAN               SOUNDS LIKE"},
      {5, kInputField, threeTimes(framed(kDoubleTopLeft, doubleLine, 22, kDoubleTopRight))},
      {6, kInputField, threeTimes(framed(kDoubleVertical, ' ', 22, kDoubleVertical))},
      {7, kInputField, threeTimes(framed(kDoubleBottomLeft, doubleLine, 22, kDoubleBottomRight))},
      {8, kFilingScreen, "                      AS USED IN ENGLISH PHRASES"},
      {13, kFilingScreen, "                       AS USED IN ITALIAN PHRASES"},
      {18, kFilingScreen, "                              SOUNDS LIKE"},
  };
  // Each box takes four rows: 9-12, 14-17 and 19-22. That leaves rows 13 and 18 free for the
  // headings listed above, and rows 23 and 24 below for prompts and messages.
  for (int top : {9, 14, 19}) {
    lines.push_back({top, kInputField, singleTop});
    lines.push_back({top + 1, kInputField, singleSide});
    lines.push_back({top + 2, kInputField, singleSide});
    lines.push_back({top + 3, kInputField, singleBottom});
  }
  return lines;
}

}  // namespace

void FilingProgram::drawEntryScreen() {
  // Built on the first call and kept, since the lines never change; the date, which can, is
  // written separately.
  static const std::vector<ScreenLine> kLines = entryScreenLines();
  console_.setColor(kFilingScreen);
  console_.clearScreen();
  for (const ScreenLine& line : kLines) {
    console_.setColor(line.colors);
    console_.locate(line.row, 4);
    console_.writeLine(line.text);
    // The date goes on after its row, because the row's own blanks would overwrite it. The text
    // starts in column 4, which puts the colon of DATE: in column 9 and the date two columns
    // further.
    if (line.row == 1) {
      console_.locate(1, 11);
      console_.writeLine(state_.dateText);
    }
  }
  console_.setColor(kFilingScreen);
}

// Going back to New makes the next editRecord store a new entry instead of changing the one last
// fetched. The old fetchedKey can stay, as editRecord compares it only in Fetched mode.
void FilingProgram::clearEntry() {
  state_.recordMode = RecordMode::New;
  for (int i = 1; i <= kFieldCount; ++i) {
    state_.fieldValues[static_cast<std::size_t>(i)].clear();
  }
  recordBuffer_.clearToBlanks();
  console_.setColor(kFilingScreen);
  console_.locate(1, 62);
  console_.writeUsing("##,###", {indexState_.activeCount});
  console_.writeText(" WORDS");
}

// The order matters: drawEntryScreen clears the screen and rewrites row 1, so the word count that
// clearEntry puts there has to come second.
Place FilingProgram::showEntryScreen() {
  drawEntryScreen();
  clearEntry();
  return Place::MainMenu;
}

}  // namespace vocabolo

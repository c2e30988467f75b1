// The DICTIONARY PRINT SCREEN and the report menu.
#include <string>
#include <vector>

#include "program/notice_pause.h"
#include "report/report_program.h"
#include "screen/answers.h"
#include "screen/console_texts.h"

namespace vocabolo {

namespace {

constexpr int kMenuHelpPage = 2;

constexpr unsigned char kTopLeft = 201, kTopRight = 187, kBottomLeft = 200, kBottomRight = 188,
                        kHorizontal = 205, kVertical = 186;

// Three boxes side by side, each 24 columns: the Get key and the inputs of
// fields 1 to 3 are typed inside them.
std::string threeBoxes(unsigned char left, unsigned char middle, unsigned char right) {
  // Each box is 1 + 22 + 1 = 24 columns, so the row is 72 wide; drawn from column 4, the boxes
  // start at columns 4, 28 and 52 and the last ends at column 75.
  std::string one = repeated(left, 1) + repeated(middle, 22) + repeated(right, 1);
  return one + one + one;
}

struct ScreenRow {
  int row;
  int column;
  ColorPair colors;
  std::string text;
};

// Rows 5 to 22 are written one after the other, each with a line end.
const std::vector<ScreenRow>& lowerRows() {
  // Built on the first call and kept, so the reference returned stays good for every later
  // drawing.
  static const std::vector<ScreenRow> rows = {
      {5, 4, kInputField, threeBoxes(kTopLeft, kHorizontal, kTopRight)},
      {6, 4, kInputField, threeBoxes(kVertical, ' ', kVertical)},
      {7, 4, kInputField, threeBoxes(kBottomLeft, kHorizontal, kBottomRight)},
      {8, 1, kReportScreen, std::string(51, ' ')},
      {9, 1, kReportInstructions, "    INSTRUCTIONS: "},
      {10, 1, kReportInstructions, "    ------------  "},
      {11, 1, kReportInstructions, "   "},
      {12, 1, kReportInstructions, "   "},
      {13, 1, kReportInstructions,
       "    You may print a complete dictionary of all the words in the Data File."},
      {14, 1, kReportInstructions, "   "},
      {15, 1, kReportInstructions,
       "    The dictionary may be sorted and printed in any order you like."},
      {16, 1, kReportInstructions, "   "},
      {17, 1, kReportInstructions,
       "    Before printing, make sure the top of the print head is at the tear line."},
      {18, 1, kReportInstructions, ""},
      {19, 1, kReportInstructions, "    The dictionary will be printed at 55 lines per page."},
      {20, 1, kReportScreen, "   "},
      {21, 1, kReportScreen, "   "},
      {22, 1, kReportScreen, "   "},
  };
  return rows;
}

}  // namespace

Place ReportProgram::drawReportScreen() {
  console_.setColor(kReportScreen);
  console_.clearScreen();
  console_.locate(1, 4);
  console_.writeText(" DATE:                 ENGLISH - ITALIAN - ENGLISH");
  // The date goes over blanks of the heading just written, whose label ends at column 9; written
  // before the heading, it would be blanked out.
  console_.locate(1, 11);
  console_.writeText(dateText_);
  console_.locate(2, 4);
  console_.writeText("                         DICTIONARY PRINT SCREEN");
  console_.locate(3, 4);
  console_.writeText(std::string(48, ' '));
  console_.locate(4, 4);
  console_.writeText("        ENGLISH                 ITALIAN               SOUNDS LIKE");
  for (const ScreenRow& row : lowerRows()) {
    console_.setColor(row.colors);
    console_.locate(row.row, row.column);
    console_.writeLine(row.text);
  }
  return reportMenu();
}

Place ReportProgram::reportMenu() {
  // A printout given up after a printer failure leaves nothing to send, and
  // a sorted one leaves its list open in place of the index.
  printer_.discardJob();
  // This comes before the loop because the word count and the steps chosen below rely on the entry
  // file and the index being open; when they already are and no list is open, it returns at once.
  restoreStartArrangement();
  // Only a search asked of an empty dictionary comes round again here; every other accepted answer
  // returns.
  for (;;) {
    // A Get that a printer failure cut short can leave this on, so it is cleared before each
    // question.
    state_.getMode = false;
    std::string answer;
    for (;;) {
      console_.setColor(kReportScreen);
      console_.locate(1, 62);
      console_.writeUsing("##,###", {indexState_.activeCount});
      console_.writeText(" Words");
      console_.locate(1, 1);
      console_.setColor(kReportScreen);
      reportPrompt("    <G>et Record, <S>earch, Sort, Select, <D>ata Entry Screen or <E>nd: ");
      answer = reportInput(1, kMenuHelpPage);
      // An empty answer, Backspace's "\x08" or another letter draws the count and the prompt
      // again; "g" and "G" both pass.
      if (isAnswer(answer, 'G') || isAnswer(answer, 'E') || isAnswer(answer, 'D') ||
          isAnswer(answer, 'S'))
        break;
    }
    if (isAnswer(answer, 'G')) {
      state_.getMode = true;
      console_.setColor(kInputField);
      return getByKey();
    }
    if (isAnswer(answer, 'E')) {
      console_.setColor(kPlainScreen);
      console_.clearScreen();
      closeReportFiles();
      return Place::End;
    }
    // The report lets go of its files before the filing program takes over, just as enterReport
    // closes the filing program's files on the way in.
    if (isAnswer(answer, 'D')) {
      closeReportFiles();
      return Place::RestartFiling;
    }
    // Only S is left here. With no active entries the notice stands for the pause, then the menu
    // asks again.
    if (indexState_.activeCount != 0) return chooseSearch();
    reportPrompt("    No Records In Data File.");
    noticePause(console_, env_.clock);
  }
}

}  // namespace vocabolo

// The quiz screen: red, with the fixed texts, the word count and two black
// boxes, and the notices and results written on it as the quiz goes.
#include <string>
#include <vector>

#include "console/number_format.h"
#include "quiz/quiz.h"
#include "quiz/quiz_layout.h"
#include "quiz/quiz_locations.h"

namespace vocabolo {

using namespace quiz_layout;

namespace {

constexpr int kLineColumn = 7;
// The middle row of a three-row box must be row 9, kWordRow, where the words are written; hence
// the top at 8.
constexpr int kBoxTop = 8;
constexpr int kQuestionBoxColumn = 7;  // the boxes take columns 7-30 and 50-73
constexpr int kAnswerBoxColumn = 50;
// Two borders make a box 24 wide: from column 7 to 30, and from 50 to 73.
constexpr int kBoxInside = 22;
constexpr unsigned char kTopLeft = 201, kHorizontal = 205, kTopRight = 187, kVertical = 186,
                        kBottomLeft = 200, kBottomRight = 188;

// Its 16 characters must match kScanningWidth, or hideScanning leaves part of it standing; from
// column 32 they end at 47, between the boxes.
constexpr const char* kScanning = "--- SCANNING ---";
constexpr const char* kNotListed = " --- NOT LISTED ---";
constexpr const char* kCorrect = "CORRECT!";

struct ScreenText {
  int row;
  int column;
  std::string text;
};

// The rows written as whole lines from column 7, blank except for their
// texts: columns 7 to 73, and on row 20 up to its label's end at column 38.
struct ScreenLine {
  int row;
  int width;
};
// Rows 8 to 10 are left out because the boxes fill them.
constexpr ScreenLine kLines[] = {{2, 67},  {3, 67},  {4, 67},  {5, 67},  {6, 67},  {7, 67},
                                 {11, 67}, {12, 67}, {13, 67}, {14, 67}, {15, 67}, {16, 67},
                                 {17, 67}, {18, 67}, {19, 67}, {20, 32}};

// Columns here are screen columns. The mask's six places and " WORDS" take 12 columns from 62,
// ending at 73, the last of the line; a longer text there would lengthen the line.
std::vector<ScreenText> screenTexts(const DirectionTexts& texts, const std::string& dateText,
                                    int activeCount) {
  return {
      {2, 7, "DATE:"},
      {2, 13, dateText},
      {2, 33, "LANGUAGE QUIZ"},
      {2, 62, formatUsing("##,###", {activeCount}) + " WORDS"},
      {4, 31, texts.title},
      {7, 15, texts.leftHeading},
      {7, 58, texts.rightHeading},
      {13, 33, "RIGHT:"},
      {15, 33, "WRONG:"},
      {18, 29, "SHOULD BE:"},
      {20, 27, "SOUNDS LIKE:"},
  };
}

// The row's line from column 7, `width` long, with the texts of that row in it.
std::string screenLine(int row, int width, const std::vector<ScreenText>& texts) {
  std::string line(static_cast<std::size_t>(width), ' ');
  for (const ScreenText& text : texts) {
    if (text.row == row) {
      // Replacing as many blanks as the text has characters keeps the width: "SOUNDS LIKE:" in
      // column 27 goes to offset 20 and ends at 32, all of row 20's line. A column below 7 would
      // give an offset outside the string.
      line.replace(static_cast<std::size_t>(text.column - kLineColumn), text.text.size(),
                   text.text);
    }
  }
  return line;
}

std::string boxRow(unsigned char left, unsigned char fill, unsigned char right) {
  return static_cast<char>(left) + std::string(kBoxInside, static_cast<char>(fill)) +
         static_cast<char>(right);
}

}  // namespace

void Quiz::drawQuizScreen(QuizDirection direction) {
  const std::vector<ScreenText> texts =
      screenTexts(directionTexts(direction), filing_.dateText(), filing_.activeCount());
  // The colour is set before the clearing so that the cleared screen takes it.
  console_.setColor(kQuizScreen);
  console_.clearScreen();
  for (const ScreenLine& line : kLines) {
    console_.locate(line.row, kLineColumn);
    console_.writeText(screenLine(line.row, line.width, texts));
  }

  const std::string rows[] = {boxRow(kTopLeft, kHorizontal, kTopRight),
                              boxRow(kVertical, ' ', kVertical),
                              boxRow(kBottomLeft, kHorizontal, kBottomRight)};
  // The boxes have their own colour and go on after the lines, whose colour would otherwise carry
  // over to them.
  console_.setColor(kInputField);
  for (int column : {kQuestionBoxColumn, kAnswerBoxColumn}) {
    for (int i = 0; i < 3; ++i) {
      console_.locate(kBoxTop + i, column);
      console_.writeText(rows[i]);
    }
  }
}

void Quiz::showScanning() {
  console_.setColor(kQuizNotice);
  console_.locate(kWordRow, kScanningColumn);
  console_.writeText(kScanning);
  // The screen is otherwise shown only when the program looks for a key;
  // the notice has to stand while the file is read.
  console_.present();
}

void Quiz::hideScanning() {
  console_.setColor(kQuizValue);
  console_.locate(kWordRow, kScanningColumn);
  console_.writeText(std::string(kScanningWidth, ' '));
}

// Has to run before the next result: "CORRECT!" covers only 8 columns of a longer word left on the
// row. The 21 blanks from columns 9 and 52 end at 29 and 72, just short of the right borders. The
// two counts stay.
void Quiz::clearResult() {
  const std::string valueBlanks(kValueBlanks, ' ');
  console_.setColor(kQuizValue);
  console_.locate(kShouldBeRow, kValueColumn);
  console_.writeText(valueBlanks);
  console_.locate(kSoundsLikeRow, kValueColumn);
  console_.writeText(valueBlanks);
  const std::string boxBlanks(kBoxBlanks, ' ');
  console_.setColor(kInputField);
  console_.locate(kWordRow, kQuestionColumn);
  console_.writeText(boxBlanks);
  console_.locate(kWordRow, kAnswerColumn);
  console_.writeText(boxBlanks);
}

// The notice takes columns 9 to 27 of the question box, within what clearResult blanks.
void Quiz::notListed() {
  console_.beep();
  console_.setColor(kQuizBoxNotice);
  console_.locate(kWordRow, kQuestionColumn);
  console_.writeText(kNotListed);
  hideScanning();
}

// Expects the entry asked to be still in entry_, since the expected word and the pronunciation are
// taken from it.
void Quiz::showResult(bool right) {
  const DirectionTexts& texts = directionTexts(direction_);
  if (right) {
    // Counted first, so that the number written below includes this answer; at 32,767 the step
    // fails before adding and the count keeps its value.
    countOne(rightCount_, loc::kQuizCountRight);
    console_.setColor(kQuizValue);
    console_.tone(900, 10);
    console_.tone(700, 10);
    console_.locate(kRightRow, kValueColumn);
    console_.writeNumber(rightCount_);
    console_.writeLine();
    console_.setColor(kQuizNotice);
    console_.locate(kShouldBeRow, kValueColumn);
    console_.writeText(kCorrect);
    // Back from the notice colour, so that the pronunciation below looks the same after a right
    // answer as after a wrong one.
    console_.setColor(kQuizValue);
  } else {
    countOne(wrongCount_, loc::kQuizCountWrong);
    console_.setColor(kQuizValue);
    console_.tone(70, 10);
    console_.locate(kWrongRow, kValueColumn);
    console_.writeNumber(wrongCount_);
    console_.writeLine();
    console_.locate(kShouldBeRow, kValueColumn);
    console_.writeText(entry_.takeField(texts.answerField));
  }
  console_.locate(kSoundsLikeRow, kValueColumn);
  console_.writeText(entry_.takeField(kPronunciationField));
}

}  // namespace vocabolo

// The quiz-screen menu and the two ways to a word: drawn at random, or looked
// up from what the user types.
#include "quiz/quiz.h"

#include "quiz/quiz_answers.h"
#include "quiz/quiz_layout.h"
#include "screen/line_editor.h"

namespace vocabolo {

using namespace quiz_layout;

namespace {

constexpr const char* kMenuLine =
    "<R>andom Word, <U>ser Word, <D>ata Entry, <C>hange Screen or <Q>uit";

Place placeOf(QuizDirection direction) {
  return direction == QuizDirection::EnglishToItalian ? Place::QuizEnglishToItalian
                                                      : Place::QuizItalianToEnglish;
}

}  // namespace

Quiz::Quiz(Environment& env, FilingShare& filing)
    : env_(env), console_(env.console), filing_(filing), entry_(table_) {}

Quiz::~Quiz() = default;

// Both counts start at zero on each call, so a change of direction begins a new tally. The screen
// is drawn once; after each question only the menu line is written again.
Place Quiz::runQuiz(QuizDirection direction) {
  direction_ = direction;
  rightCount_ = 0;
  wrongCount_ = 0;
  drawQuizScreen(direction);
  for (;;) {
    console_.setColor(kQuizScreen);
    console_.locate(kMenuRow, kMenuColumn);
    console_.writeText(kMenuLine);
    switch (readMenuChoice()) {
      case Choice::RandomWord:
        randomWord();
        break;
      case Choice::UserWord:
        userWord();
        break;
      case Choice::DataEntry:
        closeAllFiles();
        return Place::RestartFiling;
      case Choice::ChangeScreen:
        // Files are not closed on this way out; randomWord() and userWord() close them before each
        // word anyway.
        return placeOf(otherDirection(direction));
      case Choice::Quit:
        closeAllFiles();
        return Place::End;
    }
  }
}

Quiz::Choice Quiz::readMenuChoice() {
  struct MenuKey {
    char letter;
    Choice choice;
  };
  static constexpr MenuKey kKeys[] = {{'R', Choice::RandomWord},
                                      {'U', Choice::UserWord},
                                      {'D', Choice::DataEntry},
                                      {'C', Choice::ChangeScreen},
                                      {'Q', Choice::Quit}};
  for (;;) {
    const std::string key = console_.waitKey();
    if (key.size() == 1) {
      for (const MenuKey& menuKey : kKeys) {
        // The small letter lies 32 above its capital in ASCII: 'R' is 82 and 'r' 114. Keys of more
        // than one byte never get here and only beep.
        if (key[0] == menuKey.letter || key[0] == menuKey.letter + ('a' - 'A')) {
          return menuKey.choice;
        }
      }
    }
    console_.beep();
  }
}

void Quiz::randomWord() {
  closeAllFiles();
  showScanning();
  clearResult();
  const std::int64_t count = filing_.activeCount();
  if (count <= 0) {
    // Nothing to draw from.
    notListed();
    return;
  }
  const std::int64_t wanted = drawRandomPosition(count, env_.clock, env_.random);
  console_.present();  // the notice and the cleared boxes stand while the file is read
  // The scan hands over its count of live entries and ends where that equals the drawn position.
  // The entry it stopped at is then in entry_, from which askQuestion() reads.
  if (!scanEntries([&](std::int64_t liveEntries) { return liveEntries == wanted; })) {
    // The file holds fewer entries than the control record counts.
    notListed();
    return;
  }
  hideScanning();
  askQuestion();
}

void Quiz::userWord() {
  closeAllFiles();
  clearResult();
  console_.setColor(kInputField);
  console_.locate(kWordRow, kQuestionColumn);
  // The word is read before the scanning notice appears, so the notice stands only while the file
  // is searched.
  const std::string word = lineInput(console_);
  showScanning();
  if (!findUserWord(word, direction_)) {
    notListed();
    return;
  }
  hideScanning();
  askQuestion();
}

// Matches on the beginning of the question field, so "cit" finds an entry for "citta". Which field
// that is depends on the direction. An empty result means that no entry matched.
std::optional<std::int64_t> Quiz::findUserWord(const std::string& word, QuizDirection direction) {
  const int questionField = directionTexts(direction).questionField;
  return scanEntries(
      [&](std::int64_t) { return questionBeginsWith(entry_.takeField(questionField), word); });
}

// Needs the found entry still in entry_: the question field is shown first, and after the user's
// answer the answer field of the same entry is compared with it. Nothing may scan in between.
void Quiz::askQuestion() {
  const DirectionTexts& texts = directionTexts(direction_);
  console_.setColor(kInputField);
  console_.locate(kWordRow, kQuestionColumn);
  console_.writeText(entry_.takeField(texts.questionField));
  console_.locate(kWordRow, kAnswerColumn);
  const std::string answer = lineInput(console_);
  showResult(checkAnswer(answer, entry_.takeField(texts.answerField)));
}

}  // namespace vocabolo

// The main menu and the quiz menu: one letter on the prompt line, capital or
// small; anything else sounds the refusal tone and asks again.
#include <string>

#include "filing/filing_program.h"
#include "screen/answers.h"
#include "screen/console_texts.h"

namespace vocabolo {

namespace {

constexpr int kMenuHelpPage = 100;

}  // namespace

// The help page is in force only while the answer is typed; resetting it keeps later input from
// offering a menu's help. The answer can be empty, which matches no letter in the menus and so
// asks again.
std::string FilingProgram::readAnswer(int helpContext) {
  editorState_.fieldWidth = 1;
  editorState_.helpContext = helpContext;
  fieldEditor_.enterField();
  editorState_.helpContext = kNoHelp;
  return editorState_.fieldText;
}

// Only names the next place; the caller goes there. Add needs no preparation here, because
// clearEntry has already set the mode to New.
Place FilingProgram::mainMenu() {
  for (;;) {
    console_.setColor(kFilingScreen);
    console_.writeText(clearPromptLine());
    console_.writeText("    <A>dd,<G>et Record,<S>earch,<P>rint,<Q>uiz Screen or <E>nd Program: ");
    const std::string answer = readAnswer(kMenuHelpPage);
    if (isAnswer(answer, 'A')) return Place::Add;
    if (isAnswer(answer, 'G')) {
      // Fetched makes a Change chosen in getRecord alter the entry instead of adding one. The
      // count starts at 0 because getRecord raises it before showing it, so the first match is
      // number 1.
      state_.recordMode = RecordMode::Fetched;
      state_.matchNumber = 0;
      console_.setColor(kEntryField);
      return Place::Get;
    }
    if (isAnswer(answer, 'S')) return Place::Search;
    if (isAnswer(answer, 'P')) return Place::EnterReport;
    if (isAnswer(answer, 'Q')) return Place::QuizMenu;
    if (isAnswer(answer, 'E')) return Place::End;
    console_.refusalTone();
  }
}

// The letters differ from the main menu: E starts a quiz here and Q ends the program, while there
// E ends it and Q leads here.
Place FilingProgram::quizMenu() {
  for (;;) {
    console_.writeText(clearPromptLine());
    console_.writeText(
        "    <E>nglish to Italian,<I>talian to English,<R>estart or <Q>uit Program :");
    const std::string answer = readAnswer(kMenuHelpPage);
    if (isAnswer(answer, 'E')) return Place::QuizEnglishToItalian;
    if (isAnswer(answer, 'I')) return Place::QuizItalianToEnglish;
    if (isAnswer(answer, 'R')) return Place::RestartFiling;
    if (isAnswer(answer, 'Q')) return Place::End;
    console_.refusalTone();
  }
}

}  // namespace vocabolo

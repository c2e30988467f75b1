// The vocabulary quiz: one word of an entry (drawn at random or looked up
// from a word the user types) is shown, the user types the word in the other
// language, and a running score of right and wrong answers is kept.
//
// The quiz keeps the filing program's date and word count but closes its
// files before every word and reads the entry file by itself, read-only, in
// file order; it never changes an entry. Records blanked by a deletion or a
// change of key are passed over: the draw picks the N-th entry that is not
// blanked and the user's word is looked for among all of them. Every file
// step goes through the trap, so the filing error handler deals with a
// failure; a step it skips reads as a blanked record.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "program/environment.h"
#include "program/filing_share.h"
#include "program/place.h"
#include "quiz/quiz_direction.h"
#include "store/field_table.h"
#include "store/record_buffer.h"
#include "store/record_file.h"

namespace vocabolo {

class Quiz {
 public:
  Quiz(Environment& env, FilingShare& filing);
  ~Quiz();

  // Draws the quiz screen (both counts at 0) and runs its menu; returns
  // Place::RestartFiling for Data Entry, Place::End for Quit and the other
  // direction's place for Change Screen.
  Place runQuiz(QuizDirection direction);

  // Clears the screen to red and draws the texts, the word count and the two
  // boxes of `direction`.
  void drawQuizScreen(QuizDirection direction);

  // Opens the entry file and returns the record position of the first entry
  // that is not blanked whose question field begins with `word`, or none. The
  // entry found is left in the quiz's record buffer.
  std::optional<std::int64_t> findUserWord(const std::string& word, QuizDirection direction);

 private:
  enum class Choice { RandomWord, UserWord, DataEntry, ChangeScreen, Quit };

  // Waits for a key of the menu; any other key beeps.
  Choice readMenuChoice();
  void randomWord();
  void userWord();

  void showScanning();
  void hideScanning();
  // Blanks the result lines and the insides of both boxes.
  void clearResult();
  // The bell and " --- NOT LISTED ---": nothing is asked, nothing counted.
  void notListed();
  // Shows the question of the entry in the buffer, reads and scores the answer.
  void askQuestion();
  void showResult(bool right);
  void countOne(std::int16_t& count, int location);

  // Every file the program holds open: the filing program's and the quiz's.
  void closeAllFiles();
  // False when the handler skipped the open: no file to read.
  [[nodiscard]] bool openEntryFile();
  // Opens the entry file and reads it in file order, passing over blanked
  // records, until `wanted` accepts the entry in the buffer; `wanted` is given
  // how many entries (this one included) were not blanked. Returns the
  // accepted entry's record position, or none at the end of the file.
  std::optional<std::int64_t> scanEntries(const std::function<bool(std::int64_t)>& wanted);

  Environment& env_;
  TextConsole& console_;
  FilingShare& filing_;
  FieldTable table_;
  RecordBuffer entry_;
  std::unique_ptr<RecordFile> entryFile_;
  QuizDirection direction_ = QuizDirection::EnglishToItalian;
  std::int16_t rightCount_ = 0;
  std::int16_t wrongCount_ = 0;
};

}  // namespace vocabolo

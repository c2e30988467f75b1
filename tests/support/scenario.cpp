/*
 * Puts the whole program together around scripted keys, and turns the exception that marks their
 * end into an ordinary result. Members are built in the header's order, so the parts env_ gathers
 * exist before it, and program_ comes last. The dictionary helpers work on the current directory,
 * so a test's directory must be entered before they are called.
 */
#include "tests/support/scenario.h"

#include "tests/support/faulty_file_system.h"

#include "console/screen_image_file.h"
#include "platform/cp437.h"

namespace vocabolo::testing {

Scenario::Scenario(bool withTitleScreen) : Scenario(posixFiles_, withTitleScreen) {}

Scenario::Scenario(FileSystem& files, bool withTitleScreen)
    : files_(files),
      console_(script_, files_, script_),
      printing_(printer_),
      env_{console_, printing_, script_, random_, files_, trap_},
      program_(std::make_unique<Program>(env_)) {
  if (withTitleScreen) dir_.write("USR.SCR", testTitleScreen());
}

Scenario::~Scenario() = default;

void Scenario::setChangeLock(ChangeLock* lock) {
  // The old program is gone before the lock changes, so two never exist at once.
  program_.reset();
  env_.changeLock = lock;
  program_ = std::make_unique<Program>(env_);
}

RunEnd Scenario::run(Place start) {
  RunEnd result;
  try {
    result.end = program_->run(start);
  } catch (const ScriptEnded&) {
    // result.end keeps its default here, since run did not return.
    result.scriptEnded = true;
  }
  return result;
}

std::string Scenario::text(int r, int column, int length) const {
  // Cut before the conversion, while one byte is one cell; columns count from 1.
  return cp437ToUtf8(console_.screen().rowText(r).substr(static_cast<std::size_t>(column - 1),
                                                         static_cast<std::size_t>(length)));
}

int Scenario::tonesOf(int frequency) const {
  int count = 0;
  for (const ScriptConsole::Tone& tone : script_.tones()) count += tone.frequency == frequency;
  return count;
}

std::string testTitleScreen(char letter) {
  std::string memory;
  for (int cell = 0; cell < kScreenRows * kScreenColumns; ++cell) {
    // Each cell is two bytes, the character and then its attribute.
    memory += letter;
    memory += static_cast<char>(attributeOf(14, 1));
  }
  return encodeScreenImage({kColorSegment, 0, memory});
}

void addEntries(const std::vector<EntryTexts>& entries) {
  TestDictionary dictionary;
  for (const EntryTexts& entry : entries) dictionary.add(entry);
}

bool deleteEntry(const std::string& key, int match) {
  return TestDictionary().remove(key, match);
}

}  // namespace vocabolo::testing

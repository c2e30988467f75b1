// A scenario: the whole program on the test console, in a fresh directory.
// A test types keys, runs the program until it ends or the keys run out, then
// looks at the screen, the tones, the printer bytes and the files.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program.h"
#include "console/script_console.h"
#include "console/text_console.h"
#include "platform/file_system.h"
#include "platform/random_source.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_dictionary.h"

namespace vocabolo::testing {

// How a run ended: the script ran out while the program waited for a key,
// or the program ended.
struct RunEnd {
  bool scriptEnded = false;
  ProgramEnd end;
};

class Scenario {
 public:
  // A directory holding the title screen only, unless withTitleScreen is false.
  explicit Scenario(bool withTitleScreen = true);
  // The same, with the program's files reached through `files` (a layer
  // that wraps the real ones, for fault tests).
  explicit Scenario(FileSystem& files, bool withTitleScreen = true);
  ~Scenario();

  ScriptConsole& keys() { return script_; }
  Scenario& type(std::string_view keys) {
    script_.type(keys);
    return *this;
  }
  // Runs from `start` until the program ends or the script runs out.
  RunEnd run(Place start = Place::Title);

  TextConsole& console() { return console_; }
  const Screen& screen() const { return console_.screen(); }
  // Row r as UTF-8 text (CP437 glyphs as Unicode), or its bytes.
  std::string row(int r) const { return console_.screen().rowUtf8(r); }
  std::string rowBytes(int r) const { return console_.screen().rowText(r); }
  // The text of row r from `column`, `length` cells long (UTF-8).
  std::string text(int r, int column, int length) const;
  std::uint8_t attribute(int r, int column) const { return console_.screen().attribute(r, column); }
  const std::vector<ScriptConsole::Tone>& tones() const { return script_.tones(); }
  // How many tones of `frequency` Hz were sounded.
  int tonesOf(int frequency) const;

  TempDir& dir() { return dir_; }
  MemoryPrinter& printer() { return printer_; }
  // The printer side of the program, which sends to printer().
  Printer& printing() { return printing_; }
  FixedRandom& random() { return random_; }
  Program& program() { return *program_; }
  // Companion programs (the sort) are started through `programs`; none (the
  // default): no companion is there.
  void setPrograms(ProgramRunner* programs) { env_.programs = programs; }
  // The places of the program's own files; none (the default): the title
  // screen is looked for in the current directory only.
  void setPlaces(ProgramPlaces places) { env_.places = std::move(places); }
  // The lock taken around each change (none by default), for a program made
  // afresh with it: call before run.
  void setChangeLock(ChangeLock* lock);

 private:
  TempDir dir_;
  ScriptConsole script_;
  MemoryPrinter printer_;
  PosixFileSystem posixFiles_;
  FileSystem& files_;
  FixedRandom random_;
  TextConsole console_;
  Printer printing_;
  Trap trap_;
  Environment env_;
  std::unique_ptr<Program> program_;
};

// A title screen image for tests: the whole screen in `letter` on blue.
std::string testTitleScreen(char letter = 'T');

// Writes entries into the dictionary of the current directory with the
// store's own operations, as Add would.
void addEntries(const std::vector<EntryTexts>& entries);

// Deletes the `match`-th active entry with `key` (in the order Get shows
// them) as Delete would: its node is taken out of the index and its record
// blanked. False when there is no such entry.
bool deleteEntry(const std::string& key, int match = 1);

}  // namespace vocabolo::testing

// A TextConsole on the script back end, in a fresh working directory: what
// every console test starts from.
#pragma once

#include <string>

#include "console/script_console.h"
#include "console/text_console.h"
#include "platform/file_system.h"
#include "platform/text_trim.h"
#include "tests/support/temp_dir.h"

namespace vocabolo::testing {

class ConsoleTest : public ::testing::Test {
 protected:
  // The attribute of row `row`, column `column`.
  int attr(int row, int column) const { return console.screen().attribute(row, column); }
  // Row `r` as CP437 bytes, without its trailing blanks.
  std::string row(int r) const {
    return std::string(withoutTrailingBlanks(console.screen().rowText(r)));
  }
  // Columns `from` to `to` of a row, as CP437 bytes.
  std::string cells(int row, int from, int to) const {
    return console.screen().rowText(row).substr(static_cast<std::size_t>(from - 1),
                                                static_cast<std::size_t>(to - from + 1));
  }

  TempDir dir;
  ScriptConsole script;
  PosixFileSystem files;
  TextConsole console{script, files, script};
};

}  // namespace vocabolo::testing

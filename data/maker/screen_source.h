// The readable source of a screen, as data/title_screen.txt is written:
//
//   [palette]   one row per colour letter: "<letter> <foreground>/<background>"
//   [text]      25 rows of the screen's characters, in UTF-8
//   [colours]   25 rows of colour letters, one per column
//
// Lines beginning with '#' are comments. A text row shorter than 80 columns
// is blank to its end; a colour row shorter goes on in its last letter.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>

namespace vocabolo {

// What is wrong with a source, naming its line or row.
class ScreenSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The screen's memory that `source` describes: for each of the 80x25 cells,
// row by row, its code page 437 character and its attribute byte. Throws
// ScreenSourceError.
std::string screenMemoryFromSource(std::istream& source);

}  // namespace vocabolo

// make_screen_image: turns the readable source of a screen (its characters as
// text, its colours as letters of a palette) into a screen-image file of the
// whole 80x25 screen. The build makes the title screen USR.SCR with it.
//
//   make_screen_image <source.txt> <image.scr>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "console/screen.h"
#include "console/screen_image_file.h"
#include "console/text_console.h"

namespace {

using vocabolo::kScreenColumns;
using vocabolo::kScreenRows;

int fail(const std::string& message) {
  std::cerr << "make_screen_image: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: make_screen_image <source.txt> <image.scr>");
  std::ifstream in(argv[1]);
  if (!in) return fail(std::string("cannot read ") + argv[1]);

  std::map<char, std::uint8_t> palette;
  std::vector<std::string> text, colours;
  std::string section, line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Skipped in every section, so a text or colour row that begins with '#' is lost and leaves
    // its section a row short. The line number still advances, which keeps messages in step with
    // the source.
    if (!line.empty() && line[0] == '#') continue;
    if (line == "[palette]" || line == "[text]" || line == "[colours]") {
      section = line;
      continue;
    }
    if (section == "[palette]") {
      char letter = 0;
      int foreground = 0, background = 0;
      // %c does not skip blanks, so a row such as "  7/1" that starts with a space defines the
      // space as a colour letter. An empty line yields no values and is refused, so the palette
      // can hold no blank lines.
      if (std::sscanf(line.c_str(), "%c %d/%d", &letter, &foreground, &background) != 3) {
        return fail("line " + std::to_string(number) + ": a palette row is <letter> <fg>/<bg>");
      }
      palette[letter] = vocabolo::attributeOf(foreground, background);
    } else if (section == "[text]") {
      text.push_back(line);
    } else if (section == "[colours]") {
      colours.push_back(line);
    }
  }
  // Empty lines count as rows here: a blank line left between [text] and [colours] makes 26 text
  // rows and is refused.
  if (text.size() != kScreenRows || colours.size() != kScreenRows) {
    return fail("the source needs 25 rows of [text] and 25 rows of [colours]");
  }

  std::string memory;
  for (int row = 0; row < kScreenRows; ++row) {
    const std::u32string characters = vocabolo::decodeUtf8(text[static_cast<std::size_t>(row)]);
    if (characters.find(vocabolo::kReplacementCharacter) != std::u32string::npos) {
      return fail("row " + std::to_string(row + 1) + " is not UTF-8");
    }
    const std::string& letters = colours[static_cast<std::size_t>(row)];
    for (int column = 0; column < kScreenColumns; ++column) {
      const auto at = static_cast<std::size_t>(column);
      // Columns count decoded characters, not bytes, so an accented letter of two bytes fills one
      // cell. Characters past column 80 are ignored.
      char32_t c = at < characters.size() ? characters[at] : U' ';
      std::optional<std::uint8_t> code = vocabolo::unicodeToCp437(c);
      if (!code) return fail("row " + std::to_string(row + 1) + " has a character outside code page 437");
      char letter = at < letters.size() ? letters[at] : letters.empty() ? ' ' : letters.back();
      auto colour = palette.find(letter);
      if (colour == palette.end()) {
        return fail("row " + std::to_string(row + 1) + ": colour letter '" + letter + "' is not in the palette");
      }
      // Character first, then attribute: the cell at row r, column c, both from 0, starts at byte
      // (r * 80 + c) * 2, so row 1 begins at 160 and the whole screen takes 4000 bytes.
      memory += static_cast<char>(*code);
      memory += static_cast<char>(colour->second);
    }
  }

  // Opened only after every cell has passed, so a faulty source leaves an existing image as it
  // was. Binary mode keeps a byte of value 10 from being written as a line ending.
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  const std::string file = vocabolo::encodeScreenImage({vocabolo::kColorSegment, 0, memory});
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  if (!out) return fail(std::string("cannot write ") + argv[2]);
  return 0;
}

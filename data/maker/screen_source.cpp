/*
 * Turns a screen's source into character and attribute bytes in two stages. The first sorts the
 * lines into palette, text rows and colour rows by the last heading seen; the second walks the
 * cells and looks each one up. The row counts are checked in between, so the second stage can
 * index both lists by row. No colour letter is looked up before the source is read to its end, so
 * the sections may come in any order. An error throws, so the caller gets a complete screen or
 * nothing.
 */
#include "data/maker/screen_source.h"

#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "console/screen.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace vocabolo {

std::string screenMemoryFromSource(std::istream& source) {
  std::map<char, std::uint8_t> palette;
  std::vector<std::string> text, colours;
  std::string section, line;
  for (int number = 1; std::getline(source, line); ++number) {
    if (!line.empty() && line[0] == '#') continue;
    if (line == "[palette]" || line == "[text]" || line == "[colours]") {
      section = line;
      continue;
    }
    if (section == "[palette]") {
      char letter = 0;
      int foreground = 0, background = 0;
      if (std::sscanf(line.c_str(), "%c %d/%d", &letter, &foreground, &background) != 3) {
        throw ScreenSourceError("line " + std::to_string(number) +
                                ": a palette row is <letter> <fg>/<bg>");
      }
      // A letter defined twice keeps its later colours. '#' can never be a palette letter, because
      // its row is skipped as a comment.
      palette[letter] = attributeOf(foreground, background);
    } else if (section == "[text]") {
      text.push_back(line);
    } else if (section == "[colours]") {
      colours.push_back(line);
    }
  }
  if (text.size() != kScreenRows || colours.size() != kScreenRows) {
    throw ScreenSourceError("the source needs 25 rows of [text] and 25 rows of [colours]");
  }

  std::string memory;
  for (int row = 0; row < kScreenRows; ++row) {
    // Counted from 1 within its section, unlike the palette error, which gives the line of the
    // source.
    const std::string rowName = "row " + std::to_string(row + 1);
    const std::u32string characters = decodeUtf8(text[static_cast<std::size_t>(row)]);
    if (characters.find(kReplacementCharacter) != std::u32string::npos) {
      throw ScreenSourceError(rowName + " is not UTF-8");
    }
    const std::string& letters = colours[static_cast<std::size_t>(row)];
    for (int column = 0; column < kScreenColumns; ++column) {
      const auto at = static_cast<std::size_t>(column);
      const char32_t c = at < characters.size() ? characters[at] : U' ';
      const std::optional<std::uint8_t> code = unicodeToCp437(c);
      if (!code) throw ScreenSourceError(rowName + " has a character outside code page 437");
      // With the colour row "ab", column 0 takes a and columns 1 to 79 take b. An empty row asks
      // for the space letter, which then needs a palette row of its own.
      const char letter = at < letters.size() ? letters[at]
                          : letters.empty()   ? ' '
                                              : letters.back();
      const auto colour = palette.find(letter);
      if (colour == palette.end()) {
        throw ScreenSourceError(rowName + ": colour letter '" + letter + "' is not in the palette");
      }
      memory += static_cast<char>(*code);
      memory += static_cast<char>(colour->second);
    }
  }
  return memory;
}

}  // namespace vocabolo

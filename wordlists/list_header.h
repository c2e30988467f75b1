// The header lines that Anki writes at the top of its text files and reads
// there ("#separator:tab", "#html:false", "#columns:Front\tBack", ...): a
// line counts as one only at the top of the file, one after another from
// the first line, and only with a key that Anki knows, so that a first row
// such as "#note:x" stays a row. As Anki reads them: the line begins with
// '#', the key runs to the first ':' and is taken without the blanks around
// it and in any case, the value is the rest of the line without its end.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vocabolo {

enum class HeaderKey {
  Separator,
  Html,
  Tags,
  Columns,
  Notetype,
  Deck,
  NotetypeColumn,
  DeckColumn,
  TagsColumn,
  GuidColumn,
  IfMatches,
  MatchScope,
};
inline constexpr std::size_t kHeaderKeyCount = 12;

// The keys as Anki spells them: "separator", ..., "notetype column", ...
std::string_view headerKeyName(HeaderKey key);

// The header lines of a list: each known key's value as the file gives it
// (the last line with the key counts, as in Anki), and its line.
struct ListHeader {
  struct Value {
    std::string text;
    int line = 0;
  };
  std::array<std::optional<Value>, kHeaderKeyCount> values;
  int lines = 0;  // header lines at the top

  bool any() const { return lines > 0; }
  const std::optional<Value>& operator[](HeaderKey key) const {
    return values[static_cast<std::size_t>(key)];
  }
  // Takes `line` (without its line end) as the header line on line
  // `number`; false when it is no header line, and then nothing is kept.
  bool take(std::string_view line, int number);
};

// The separator that a "#separator:" value names, as Anki reads it: "tab",
// "comma", "semicolon", "space", "pipe" or "colon" in any case, or the
// character itself; blanks and what a spreadsheet added after the name
// ("tab\t\t") do not count. Nothing for another value.
std::optional<unsigned char> separatorNamed(std::string_view value);

}  // namespace vocabolo

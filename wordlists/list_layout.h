// How a word list is written, read from its top.
//
// Anki's header lines ("#separator:tab", "#html:false", "#columns:Front\tBack",
// ...) are read as Anki reads them: a line counts as one only at the top of
// the file, one after another from the first line, and only with a key that
// Anki knows, so that a first row such as "#note:x" stays a row; the line
// begins with '#', the key runs to the first ':' and is taken without the
// blanks around it and in any case, the value is the rest of the line
// without its end.
//
// A byte order mark and the header lines are passed over, "#separator:"
// sets the separator, and without it (and without --format) the format is
// told from the first rows:
//
// - a first row of column names, split at tabs or at commas (outside
//   quotes), names its own format;
// - else rows of several cells between tabs, and none between commas, make
//   it tsv; every row of several cells between commas (read as csv,
//   without a fault) and none between tabs make it csv;
// - else a name ending in .csv, or in .tsv or .tab, says which;
// - else a tab in every row makes it tsv (a comma there is a phrase's); so
//   does a single column without a quote, which reads the same either way;
// - anything else cannot be told, and the list is refused, naming the
//   option that says it.
//
// A list whose lines end in a carriage return alone is refused as such,
// whatever its format.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "wordlists/list_cells.h"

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

struct ListStart {
  ListLayout layout;
  ListHeader header;
  std::size_t rowsStart = 0;  // the byte where the rows begin
  int firstLine = 1;          // its line
  // The first row may name the columns: not in a file with Anki's header
  // lines, which Anki reads with no such row.
  bool mayNameColumns = true;
};

// The start of the list `top`: its first bytes, or all of it when `whole`;
// the sample of rows is taken from what it holds. `format` is --format's;
// `name` the list's file name ("-" for standard input). A fault (an
// unknown separator, a form that cannot be told) goes into `fault`.
ListStart readListStart(std::string_view top, bool whole, std::optional<ListFormat> format,
                        std::string_view name, std::optional<ListFault>& fault);

// How many bytes of a list readListStart wants to see, when there are so many.
inline constexpr std::size_t kListStartBytes = 64 * 1024;

}  // namespace vocabolo

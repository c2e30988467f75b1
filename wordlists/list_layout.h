// How a word list is written, read from its top: a byte order mark and
// Anki's header lines are passed over, "#separator:" sets the separator,
// and without it (and without --format) the format is told from the first
// rows:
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

#include <cstddef>
#include <optional>
#include <string_view>

#include "wordlists/list_header.h"
#include "wordlists/word_list_parser.h"

namespace vocabolo {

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

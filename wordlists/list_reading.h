// A word list read and checked into entry records as it comes, a piece at a
// time: its start tells how it is written (list_layout.h), and then every
// row goes to the EntryRows as soon as it is read. Memory is bounded by the
// records a dictionary can take, never by the length of the list.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "wordlists/entry_rows.h"
#include "wordlists/list_cells.h"

namespace vocabolo {

// Reads up to `size` bytes into `out`; 0 at the end. Throws
// std::runtime_error when the input cannot be read.
using ByteSource = std::function<std::size_t(char* out, std::size_t size)>;

struct ListSource {
  ByteSource read;
  std::string name;                  // the file's name ("-" for standard input)
  std::optional<ListFormat> format;  // --format's, else told from the list
  // Called after each piece with the bytes read so far, for a progress line.
  std::function<void(std::size_t)> progress = {};
  // A pipe or a FIFO, whose writer may stop in the middle of a row: a list
  // from one that does not end with a line end is cut short. (A file's last
  // row may go without.)
  bool fromPipe = false;
};

// A list longer than this is refused: it is far more than any dictionary
// can take (32,767 rows of nine full cells, all in characters of three
// bytes, are less than 50 MB), and the reading of something else must end.
inline constexpr std::size_t kMostListBytes = std::size_t{256} << 20;

// Reads the list into `rows`, which gets its faults too. Throws
// std::runtime_error when the input cannot be read or is longer than
// kMostListBytes.
void readWordList(const ListSource& source, EntryRows& rows);

}  // namespace vocabolo

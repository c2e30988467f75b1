// The printed line of an entry as one text for the printer: each field from
// its column, the blanks that follow it, and the line end. A line can be
// composed so when nothing in it moves the printer's column otherwise than a
// character at a time: no tab back, the line within the printer's width, no
// line end among the fields' bytes; it then prints what the pieces printed
// one by one (printTab, printText, printLine) would. The blanks stand where
// they stood in the last line while the line begins in the same column and
// the fields are as wide, so that a line costs the copies of its fields.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vocabolo {

class EntryLine {
 public:
  static constexpr std::size_t kFields = 3;
  // Where a field stands: from `column` on, `after` following it.
  struct Place {
    int column;
    std::string_view after;
  };

  // For a printer `width` columns wide.
  EntryLine(const std::array<Place, kFields>& places, int width) : places_(places), width_(width) {}

  const std::array<Place, kFields>& places() const { return places_; }
  // The line of `fields`, begun at printer column `start`, with its line
  // end; empty when it cannot be composed (the fields are then printed one
  // by one). Good until the next call.
  std::string_view compose(int start, const std::array<std::string_view, kFields>& fields);

 private:
  // Lays the line out afresh for fields of these widths from `start`.
  void layOut(int start, const std::array<std::string_view, kFields>& fields);

  std::array<Place, kFields> places_;
  int width_;
  std::string line_;
  // What line_ is laid out for: the column it begins in, where each field
  // stands and how wide it is; and whether such a line can be composed.
  int start_ = 0;
  std::array<std::size_t, kFields> at_{};
  std::array<std::size_t, kFields> widths_{};
  bool composable_ = false;
};

}  // namespace vocabolo

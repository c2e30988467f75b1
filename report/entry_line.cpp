#include "report/entry_line.h"

#include <cstring>

namespace vocabolo {

void EntryLine::layOut(int start, const std::array<std::string_view, kFields>& fields) {
  start_ = start;
  line_.clear();
  composable_ = true;
  int column = start;
  for (std::size_t i = 0; i < kFields; ++i) {
    const Place& place = places_[i];
    widths_[i] = fields[i].size();
    if (column > place.column) {
      composable_ = false;  // a tab back ends the line first
      return;
    }
    line_.append(static_cast<std::size_t>(place.column - column), ' ');
    at_[i] = line_.size();
    line_.append(fields[i]).append(place.after);
    column = place.column + static_cast<int>(fields[i].size() + place.after.size());
  }
  // The printer ends a line that reaches its width by itself.
  composable_ = column <= width_;
  line_.append("\r\n");
}

std::string_view EntryLine::compose(int start,
                                    const std::array<std::string_view, kFields>& fields) {
  bool laidOut = !line_.empty() && start == start_;
  for (std::size_t i = 0; i < kFields && laidOut; ++i) laidOut = fields[i].size() == widths_[i];
  if (!laidOut) layOut(start, fields);
  if (!composable_) return {};
  for (std::size_t i = 0; i < kFields; ++i) {
    // A display-only field has no bytes, and no place to take them from.
    if (widths_[i] > 0) std::memcpy(line_.data() + at_[i], fields[i].data(), widths_[i]);
  }
  // Only the line end at its end: one among the fields moves the column.
  const std::size_t body = line_.size() - 2;
  if (std::memchr(line_.data(), '\r', body) != nullptr ||
      std::memchr(line_.data(), '\n', body) != nullptr) {
    return {};
  }
  return line_;
}

}  // namespace vocabolo

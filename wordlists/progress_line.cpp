/*
 * Keeps one terminal line up to date by returning to its start and writing over it; the width last
 * written tells how much to blank out, and 0 means there is nothing to wipe.
 */
#include "wordlists/progress_line.h"

namespace vocabolo {

namespace {

constexpr auto kNoticeable = std::chrono::milliseconds(500);
constexpr auto kInterval = std::chrono::milliseconds(100);

}  // namespace

ProgressLine::ProgressLine(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}

void ProgressLine::show(const std::string& text) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < kNoticeable || now - shown_ < kInterval) return;
  shown_ = now;
  out_ << '\r' << text;
  // Blanks cover the tail of a longer text: 5 characters over 8 need 3.
  if (text.size() < width_) out_ << std::string(width_ - text.size(), ' ');
  out_ << std::flush;
  width_ = text.size();
}

void ProgressLine::clear() {
  if (width_ == 0) return;
  out_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  width_ = 0;
}

std::string withThousands(std::size_t number) {
  std::string digits = std::to_string(number);
  // Going from the right, 1234567 gets a comma at 4, then at 1.
  for (std::size_t at = digits.size(); at > 3;) {
    at -= 3;
    digits.insert(at, 1, ',');
  }
  return digits;
}

}  // namespace vocabolo

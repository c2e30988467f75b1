#include "console/number_format.h"

namespace vocabolo {

namespace {

// The digits of |value|, safe for the most negative long too.
std::string magnitudeDigits(long value) {
  unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  return std::to_string(magnitude);
}

std::string groupByThree(const std::string& digits) {
  std::string grouped;
  std::size_t lead = digits.size() % 3;
  if (lead == 0) lead = 3;
  grouped += digits.substr(0, lead);
  for (std::size_t at = lead; at < digits.size(); at += 3) {
    grouped += ',';
    grouped += digits.substr(at, 3);
  }
  return grouped;
}

// One field of a picture: a run of '#', with the commas that stand between
// them; the commas count in the width.
struct Run {
  std::size_t width = 0;
  bool grouped = false;
};

// The length of the run that starts at `at` (a '#'): '#'s, and ','s that are
// followed by more '#'.
Run runAt(std::string_view picture, std::size_t at) {
  Run run;
  std::size_t end = at;
  while (end < picture.size()) {
    if (picture[end] == '#') {
      ++end;
    } else if (picture[end] == ',' && end + 1 < picture.size() && picture[end + 1] == '#') {
      run.grouped = true;
      ++end;
    } else {
      break;
    }
  }
  run.width = end - at;
  return run;
}

std::string fillRun(const Run& run, long value) {
  std::string digits = magnitudeDigits(value);
  std::string text = (value < 0 ? "-" : "") + (run.grouped ? groupByThree(digits) : digits);
  // A number wider than its run is written whole, a "%" before it, so that
  // it is neither cut nor taken for a smaller one.
  if (text.size() > run.width) return "%" + text;
  return std::string(run.width - text.size(), ' ') + text;
}

}  // namespace

std::string formatNumber(long value) {
  return (value < 0 ? "-" : " ") + magnitudeDigits(value) + " ";
}

std::string formatUsing(std::string_view picture, std::initializer_list<long> numbers) {
  std::string out;
  const long* next = numbers.begin();
  bool pictureHasRun = picture.find('#') != std::string_view::npos;
  // More numbers than runs use the picture again from its start; the output
  // stops at the first run that has no number left.
  do {
    for (std::size_t at = 0; at < picture.size();) {
      if (picture[at] != '#') {
        out += picture[at++];
        continue;
      }
      if (next == numbers.end()) return out;
      Run run = runAt(picture, at);
      out += fillRun(run, *next++);
      at += run.width;
    }
  } while (pictureHasRun && next != numbers.end());
  return out;
}

}  // namespace vocabolo

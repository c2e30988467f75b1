// A line on a terminal that says how far a long piece of work has come. It
// shows only once the work has gone on long enough to notice, is written
// over in place at most ten times a second, and is wiped when the work ends,
// so that what the program prints next stands on a clean line.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace vocabolo {

class ProgressLine {
 public:
  // `enabled`: the stream is a terminal, where a line can be written over.
  ProgressLine(std::ostream& out, bool enabled);
  ~ProgressLine() { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Cheap to call often: the clock is read, nothing else is done, until the
  // line is due.
  void show(const std::string& text);
  void clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& out_;
  bool enabled_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point shown_{};
  std::size_t width_ = 0;  // of the line on the screen now
};

// 1234567 as "1,234,567".
std::string withThousands(std::size_t number);

}  // namespace vocabolo

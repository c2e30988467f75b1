// The date, the time of day and a clock for waits, behind an interface so
// that tests run on a virtual clock and a 4-second pause costs no real time.
#pragma once

#include <time.h>

#include <chrono>
#include <string>

namespace vocabolo {

struct CalendarDate {
  int year = 2000;
  int month = 1;
  int day = 1;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CalendarDate today() = 0;
  // Seconds since midnight, with a fraction.
  virtual double secondsSinceMidnight() = 0;
  // A time that only moves on (the time of day starts again at midnight
  // and can be set), for measuring waits: its start means nothing.
  virtual std::chrono::nanoseconds steadyNow() = 0;
};

// A span as the system's calls take it, for their timeouts and timers.
inline timespec timespecOf(std::chrono::nanoseconds span) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
  return {static_cast<time_t>(seconds.count()), static_cast<long>((span - seconds).count())};
}

// The machine's local date and time.
class SystemClock : public Clock {
 public:
  CalendarDate today() override;
  double secondsSinceMidnight() override;
  // The monotonic clock at the kernel's tick (a few milliseconds at most):
  // cheap enough to read at every check for a key.
  std::chrono::nanoseconds steadyNow() override;
};

// "MM/DD/YY": two-digit month, day and year, separated by "/".
std::string formatDateText(const CalendarDate& date);

}  // namespace vocabolo

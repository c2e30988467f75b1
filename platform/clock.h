// The date and the time of day, behind an interface so that tests run on a
// virtual clock and a 4-second pause costs no real time.
#pragma once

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
};

// The machine's local date and time.
class SystemClock : public Clock {
 public:
  CalendarDate today() override;
  double secondsSinceMidnight() override;
};

// "MM/DD/YY": two-digit month, day and year, separated by "/".
std::string formatDateText(const CalendarDate& date);

}  // namespace vocabolo

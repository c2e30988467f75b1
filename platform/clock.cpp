/*
 * Reads the system's real-time clock for the local date and time of day and its monotonic clock
 * for waits, and formats dates.
 */
#include "platform/clock.h"

#include <sys/time.h>
#include <time.h>

#include <cstdio>
#include <ctime>

namespace vocabolo {

namespace {

std::tm localNow(long* microseconds) {
  timeval now{};
  gettimeofday(&now, nullptr);
  // From the same reading as the seconds, so the fraction cannot belong to a neighbouring second.
  if (microseconds != nullptr) *microseconds = now.tv_usec;
  std::tm parts{};
  time_t seconds = now.tv_sec;
  localtime_r(&seconds, &parts);
  return parts;
}

}  // namespace

CalendarDate SystemClock::today() {
  std::tm parts = localNow(nullptr);
  // tm counts years from 1900 and months from 0: 124, 2, 5 becomes 2024, 3, 5.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

double SystemClock::secondsSinceMidnight() {
  long microseconds = 0;
  std::tm parts = localNow(&microseconds);
  return parts.tm_hour * 3600.0 + parts.tm_min * 60.0 + parts.tm_sec +
         static_cast<double>(microseconds) / 1e6;
}

std::chrono::nanoseconds SystemClock::steadyNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::string formatDateText(const CalendarDate& date) {
  char text[16];
  // The remainders drop the century: 2005, 3, 7 gives "03/07/05".
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month % 100, date.day % 100,
                date.year % 100);
  return text;
}

}  // namespace vocabolo

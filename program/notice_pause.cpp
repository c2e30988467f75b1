/*
 * Watches the keyboard and the clock in turn until either ends the notice.
 */
#include "program/notice_pause.h"

namespace vocabolo {

void noticePause(TextConsole& console, Clock& clock) {
  const double start = clock.secondsSinceMidnight();
  for (;;) {
    if (!console.pollKey().empty()) return;
    double elapsed = clock.secondsSinceMidnight() - start;
    // From 86398 to 1: -86397 + 86400 = 3 seconds.
    if (elapsed < 0) elapsed += 24 * 3600.0;  // the pause ran over midnight
    if (elapsed >= kNoticeSeconds) return;
  }
}

}  // namespace vocabolo

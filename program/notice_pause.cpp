#include "program/notice_pause.h"

namespace vocabolo {

void noticePause(TextConsole& console, Clock& clock) {
  using std::chrono::milliseconds;
  const std::chrono::nanoseconds end = clock.steadyNow() + kNoticeTime;
  // Asleep until a key or the end; a wait that ends early (a resize) goes on.
  for (auto now = clock.steadyNow(); now < end; now = clock.steadyNow()) {
    if (!console.waitKeyFor(std::chrono::ceil<milliseconds>(end - now)).empty()) return;
  }
}

}  // namespace vocabolo

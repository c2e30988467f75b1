// A notice stays until a key is pressed (the key is dropped) or 4 seconds of
// the time of day have passed.
#pragma once

#include "console/text_console.h"
#include "platform/clock.h"

namespace vocabolo {

inline constexpr double kNoticeSeconds = 4.0;

void noticePause(TextConsole& console, Clock& clock);

}  // namespace vocabolo

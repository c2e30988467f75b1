// A notice stays until a key is pressed (the key is dropped) or 4 seconds
// have passed; the program sleeps meanwhile.
#pragma once

#include <chrono>

#include "console/text_console.h"
#include "platform/clock.h"

namespace vocabolo {

inline constexpr std::chrono::seconds kNoticeTime{4};

void noticePause(TextConsole& console, Clock& clock);

}  // namespace vocabolo

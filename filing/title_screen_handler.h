// The error handler of the start, before the filing program is set up: any
// failure then is the title screen missing, and ends the program once the
// user has pressed Enter.
#pragma once

#include "console/text_console.h"
#include "platform/trap.h"

namespace vocabolo {

class TitleScreenHandler : public ErrorHandler {
 public:
  explicit TitleScreenHandler(TextConsole& console) : console_(console) {}
  Outcome handle(const RunTimeError& error, int location) override;

 private:
  TextConsole& console_;
};

}  // namespace vocabolo

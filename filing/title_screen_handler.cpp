/*
 * Shows one fixed message whatever the error, waits for Enter, then clears the screen and throws
 * ProgramEnd, so handle never returns an Outcome.
 */
#include "filing/title_screen_handler.h"

#include <string>

#include "platform/exit_status.h"
#include "program/error_handlers.h"
#include "screen/line_editor.h"

namespace vocabolo {

Outcome TitleScreenHandler::handle(const RunTimeError& error, int) {
  console_.beep();
  console_.clearScreen();
  console_.locate(12, 20);
  lineInput(console_, "THE FILE USR.SCR IS MISSING, PRESS ENTER ");
  console_.setColor(kPlainScreen);
  console_.clearScreen();
  // The exit status and last words still depend on the actual error.
  throw ProgramEnd{exitStatusOf(error.code()),
                   "THE FILE USR.SCR IS MISSING\n" + lastWordsDetail(error)};
}

}  // namespace vocabolo

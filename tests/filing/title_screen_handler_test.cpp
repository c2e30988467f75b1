// The title screen's handler: the title missing ends the program after Enter.
#include <gtest/gtest.h>

#include <string>

#include "console/script_console.h"
#include "console/text_console.h"
#include "filing/title_screen_handler.h"
#include "platform/exit_status.h"
#include "tests/support/console_fixture.h"

namespace vocabolo::testing {
namespace {

using Handler = ConsoleTest;

TEST_F(Handler, TitleScreenHandlerSaysTheTitleIsMissingAndEndsAfterEnter) {
  script.type("anything\r");
  TitleScreenHandler handler(console);
  try {
    handler.handle(RunTimeError(53, "opening USR.SCR: No such file or directory"), 5);
    // Reached only if handle returns; the handler must leave by throwing ProgramEnd.
    ADD_FAILURE() << "the program goes on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, exit_status::kNoFile);
    EXPECT_NE(end.farewell.find("opening USR.SCR"), std::string::npos);
  }
  EXPECT_EQ(script.bells(), 1);
  // The letters typed before Enter are consumed as well, so none is left over as later input.
  EXPECT_TRUE(script.scriptEmpty());
  // White on black and cleared at the end.
  EXPECT_EQ(row(12), "");
  EXPECT_EQ(console.currentAttribute(), attributeOf(7, 0));

  // The first run ends with the screen cleared, so the message is checked on a second console that
  // has no keys and stops while the handler still waits for Enter.
  ScriptConsole waiting;
  TextConsole shown(waiting, files, waiting);
  TitleScreenHandler stillWaiting(shown);
  EXPECT_THROW(stillWaiting.handle(RunTimeError(53), 5), ScriptEnded);
  // Column 20 is index 19 of the row's text; the 41 characters include the blank after ENTER.
  EXPECT_EQ(shown.screen().rowText(12).substr(19, 41), "THE FILE USR.SCR IS MISSING, PRESS ENTER ");
}

}  // namespace
}  // namespace vocabolo::testing

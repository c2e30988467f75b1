// The error handlers that the filing program, the quiz and the report share.
// Exactly one handler is in force at a time (Trap::install): the title
// screen's (filing/title_screen_handler.h) until the filing program is set
// up, then the filing handler (filing program and quiz), or the report
// handler in the report, with the sort check's own
// (report/sort_check_handler.h) for the moment the report looks for the
// sort program. The filing and report handlers sound the alarm, tell the user on
// a red prompt line what went wrong and then retry the step, skip it, resume
// at a place (throw Jump) or end the program (throw ProgramEnd).
#pragma once

#include <string>

#include "console/text_console.h"
#include "platform/trap.h"

namespace vocabolo {

// What the program says on standard error, after the terminal is back, about
// the failure that ended it: the platform's own words, and for a damaged
// dictionary (code 51) where to look next.
std::string lastWordsDetail(const RunTimeError& error);

// The filing program's and the report's handlers differ in a few texts, in
// division by zero, and in where an aborted printer step resumes.
enum class HandlerKind { Filing, Report };

class ProgramErrorHandler : public ErrorHandler {
 public:
  ProgramErrorHandler(TextConsole& console, HandlerKind kind) : console_(console), kind_(kind) {}
  Outcome handle(const RunTimeError& error, int location) override;

 private:
  void alarm();
  Outcome printerQuestion();
  // Ends the program; its last words repeat the message and say what failed.
  [[noreturn]] void end(const RunTimeError& error);

  TextConsole& console_;
  HandlerKind kind_;
};

class FilingErrorHandler : public ProgramErrorHandler {
 public:
  explicit FilingErrorHandler(TextConsole& console)
      : ProgramErrorHandler(console, HandlerKind::Filing) {}
};

class ReportErrorHandler : public ProgramErrorHandler {
 public:
  explicit ReportErrorHandler(TextConsole& console)
      : ProgramErrorHandler(console, HandlerKind::Report) {}
};

}  // namespace vocabolo

// The error handlers. Exactly one is in force at a time (Trap::install): the
// title-screen handler until the filing program is set up, then the filing
// handler (filing program and quiz), or the report handler in the report,
// with the sort check's own handler for the moment the report looks for the
// sort program. Each sounds the alarm, tells the user on a red prompt line
// what went wrong and then retries the step, skips it, resumes at a place
// (throws Jump) or ends the program (throws ProgramEnd).
#pragma once

#include <string>

#include "console/text_console.h"
#include "platform/trap.h"

namespace vocabolo {

// What the program says on standard error, after the terminal is back, about
// the failure that ended it: the platform's own words, and for a damaged
// dictionary (code 51) where to look next.
std::string lastWordsDetail(const RunTimeError& error);

// Any failure before the filing program is set up: the title screen is missing.
class TitleScreenHandler : public ErrorHandler {
 public:
  explicit TitleScreenHandler(TextConsole& console) : console_(console) {}
  Outcome handle(const RunTimeError& error, int location) override;

 private:
  TextConsole& console_;
};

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

// While the report tests whether the sort program is there: "not found" (53)
// and "bad file mode" (54) are answers, not failures; every other failure
// goes to the report handler.
class SortCheckHandler : public ErrorHandler {
 public:
  explicit SortCheckHandler(ErrorHandler& reportHandler) : reportHandler_(reportHandler) {}
  Outcome handle(const RunTimeError& error, int location) override;
  // The code of the last answer (53 or 54), 0 when the test went through.
  int answer() const { return answer_; }
  void clear() { answer_ = 0; }

 private:
  ErrorHandler& reportHandler_;
  int answer_ = 0;
};

}  // namespace vocabolo

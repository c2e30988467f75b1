// Trapped steps: every step that can fail runs inside Trap::step with the
// location code of that step. On a RunTimeError the handler in force chooses
// the outcome: run the step again, skip it, or leave by throwing (a Jump to a
// place of the program, or ProgramEnd). Memory that runs out inside a step
// is a failure like any other: out of memory, code 7.
#pragma once

#include <new>
#include <string>
#include <utility>

#include "platform/run_time_error.h"

namespace vocabolo {

// Thrown to end the program: the main loop closes the files, restores the
// terminal and exits with `status`. `farewell` is printed on standard error
// once the terminal is back, so that a message shown at the end is not lost
// with the program's screen.
struct ProgramEnd {
  int status = 0;
  std::string farewell;
};

enum class Outcome { Retry, Skip };

class ErrorHandler {
 public:
  virtual ~ErrorHandler() = default;
  // Tells the user about the failure and chooses the outcome; throws to leave.
  virtual Outcome handle(const RunTimeError& error, int location) = 0;
};

class Trap {
 public:
  // From now on every failure goes to `handler`, until another is installed.
  void install(ErrorHandler& handler) { handler_ = &handler; }
  ErrorHandler* handler() const { return handler_; }

  // Runs body; on a RunTimeError asks the handler and retries or skips.
  // Without a handler the failure goes on to the caller.
  template <class Body>
  void step(int location, Body&& body) {
    for (;;) {
      try {
        body();
        return;
      } catch (const RunTimeError& error) {
        if (handler_ == nullptr) throw;
        if (handler_->handle(error, location) == Outcome::Skip) return;
      } catch (const std::bad_alloc&) {
        if (handler_ == nullptr) throw;
        const RunTimeError outOfMemory(err::kOutOfMemory, "out of memory");
        if (handler_->handle(outOfMemory, location) == Outcome::Skip) return;
      }
    }
  }

 private:
  ErrorHandler* handler_ = nullptr;
};

}  // namespace vocabolo

// Trapped steps: every step that can fail runs inside Trap::step with the
// location code of that step. On a RunTimeError the handler in force chooses
// the outcome: run the step again, skip it, or leave by throwing (a Jump to a
// place of the program, or ProgramEnd). Memory that runs out inside a step
// is a failure like any other: out of memory, code 7. Trap::step says
// whether its body finished; Trap::attempt is the same step for a caller
// that goes on alike either way.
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
  // True when the body ran to its end. False when the handler skipped it:
  // the body stopped where it failed, what it had still to do is left
  // undone, and the caller goes on with what follows the step, in the state
  // the failure left. Without a handler the failure goes on to the caller.
  template <class Body>
  [[nodiscard]] bool step(int location, Body&& body) {
    for (;;) {
      try {
        body();
        return true;
      } catch (const RunTimeError& error) {
        if (handler_ == nullptr) throw;
        if (handler_->handle(error, location) == Outcome::Skip) return false;
      } catch (const std::bad_alloc&) {
        if (handler_ == nullptr) throw;
        const RunTimeError outOfMemory(err::kOutOfMemory, "out of memory");
        if (handler_->handle(outOfMemory, location) == Outcome::Skip) return false;
      }
    }
  }

  // A step whose caller goes on alike whether it finished or was skipped:
  // nothing after it needs what the body would have left, or the caller
  // looks at the state itself (a file still closed, a count still 0).
  template <class Body>
  void attempt(int location, Body&& body) {
    static_cast<void>(step(location, std::forward<Body>(body)));
  }

 private:
  ErrorHandler* handler_ = nullptr;
};

}  // namespace vocabolo

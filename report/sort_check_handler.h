// The error handler in force while the report looks for the sort program.
#pragma once

#include "platform/trap.h"

namespace vocabolo {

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

#include "platform/end_request.h"

#include <csignal>

#include "platform/trap.h"

namespace vocabolo {

namespace {

volatile std::sig_atomic_t gEndSignal = 0;

}  // namespace

void recordEndRequest(int signalNumber) noexcept {
  gEndSignal = signalNumber;
}

int endRequested() noexcept {
  return static_cast<int>(gEndSignal);
}

void clearEndRequest() noexcept {
  gEndSignal = 0;
}

void endIfRequested() {
  const int signalNumber = endRequested();
  // The shell's way of telling that a signal ended the program.
  if (signalNumber != 0) throw ProgramEnd{128 + signalNumber, {}};
}

}  // namespace vocabolo

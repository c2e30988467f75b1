/*
 * Carries a signal's arrival from its handler to ordinary code through two globals: the handler
 * stores the number and calls any wake set, and waiting code looks at the number and throws.
 */
#include "platform/end_request.h"

#include <atomic>
#include <csignal>

#include "platform/trap.h"

namespace vocabolo {

namespace {

volatile std::sig_atomic_t gEndSignal = 0;
std::atomic<EndRequestWake> gWake{nullptr};
static_assert(std::atomic<EndRequestWake>::is_always_lock_free, "a signal handler reads it");

}  // namespace

void recordEndRequest(int signalNumber) noexcept {
  // Stored before the wake is called, so that a wait cut short by it finds the request already
  // there.
  gEndSignal = signalNumber;
  if (const EndRequestWake wake = gWake.load()) wake();
}

bool takeEndRequestWake(EndRequestWake wake) noexcept {
  EndRequestWake none = nullptr;
  return gWake.compare_exchange_strong(none, wake);
}

void releaseEndRequestWake() noexcept {
  gWake.store(nullptr);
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

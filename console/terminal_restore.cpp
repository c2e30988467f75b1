#include "console/terminal_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/end_request.h"

namespace vocabolo {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the signal handlers may touch: plain data, set up before they are
// installed and only read by them.
volatile std::sig_atomic_t gCrashResetArmed = 0;
volatile std::sig_atomic_t gResized = 0;
int gInputFd = -1;
int gOutputFd = -1;
struct termios gSavedModes;
bool gHaveSavedModes = false;
char gCrashReset[512];
std::size_t gCrashResetLength = 0;

TerminalRestore* gLive = nullptr;

void recordSignal(int signalNumber) {
  recordEndRequest(signalNumber);
}

void recordResize(int) {
  gResized = 1;
}

void restoreAndDie(int signalNumber) {
  if (gCrashResetArmed != 0) {
    gCrashResetArmed = 0;
    const char* next = gCrashReset;
    std::size_t left = gCrashResetLength;
    while (left > 0) {
      ssize_t written = ::write(gOutputFd, next, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      next += written;
      left -= static_cast<std::size_t>(written);
    }
    if (gHaveSavedModes) ::tcsetattr(gInputFd, TCSANOW, &gSavedModes);
  }
  // The signal is blocked while its handler runs: the raise takes effect,
  // with the default action, as soon as the handler returns.
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

void restoreAtExit() {
  if (gLive != nullptr) gLive->restoreNow();
}

// Installs `handler` for `signalNumber` and registers putting back the old one.
void install(TerminalRestore& restore, int signalNumber, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a recorded signal cuts a key wait short.
  action.sa_flags = 0;
  struct sigaction previous;
  if (::sigaction(signalNumber, &action, &previous) != 0) return;
  restore.onUndo([signalNumber, previous] { ::sigaction(signalNumber, &previous, nullptr); });
}

}  // namespace

TerminalRestore::TerminalRestore(int inputFd, int outputFd) {
  if (gLive != nullptr) throw std::logic_error("the terminal is already in use");
  gLive = this;
  gInputFd = inputFd;
  gOutputFd = outputFd;
  clearEndRequest();
  gHaveSavedModes = ::tcgetattr(inputFd, &gSavedModes) == 0;
  if (gHaveSavedModes) {
    onUndo([] { ::tcsetattr(gInputFd, TCSANOW, &gSavedModes); });
  }
  static bool hookRegistered = false;
  if (!hookRegistered) hookRegistered = std::atexit(restoreAtExit) == 0;
  for (int signalNumber : kEndSignals) install(*this, signalNumber, recordSignal);
  gResized = 0;
  install(*this, SIGWINCH, recordResize);
  for (int signalNumber : kCrashSignals) install(*this, signalNumber, restoreAndDie);
}

TerminalRestore::~TerminalRestore() {
  restoreNow();
  gLive = nullptr;
}

void TerminalRestore::onUndo(std::function<void()> undo) {
  undo_.push_back(std::move(undo));
}

void TerminalRestore::setCrashReset(std::string_view bytes) {
  gCrashResetArmed = 0;
  gCrashResetLength = std::min(bytes.size(), sizeof gCrashReset - 1);
  std::memcpy(gCrashReset, bytes.data(), gCrashResetLength);
  gCrashResetArmed = 1;
}

void TerminalRestore::restoreNow() noexcept {
  // A crash while the steps are reversed still resets the terminal; after
  // that there is nothing left to reset.
  while (!undo_.empty()) {
    std::function<void()> undo = std::move(undo_.back());
    undo_.pop_back();
    try {
      undo();
    } catch (...) {
      // Reversing a step must not stop the others from being reversed.
    }
  }
  gCrashResetArmed = 0;
}

int TerminalRestore::pendingSignal() {
  return endRequested();
}

bool TerminalRestore::takeResize() {
  if (gResized == 0) return false;
  gResized = 0;
  return true;
}

}  // namespace vocabolo

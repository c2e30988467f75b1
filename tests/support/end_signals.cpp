/*
 * Points three signals at a handler that records an end request, and restores the earlier handlers
 * on destruction. A helper thread sleeps, then signals the thread that built the object,
 * interrupting its wait. The free functions ask the kernel about processes, through /proc or
 * waitpid.
 */
#include "tests/support/end_signals.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/end_request.h"

namespace vocabolo::testing {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

void record(int signalNumber) {
  recordEndRequest(signalNumber);
}

}  // namespace

EndSignals::EndSignals() : waiter_(pthread_self()) {
  clearEndRequest();
  for (int i = 0; i < 3; ++i) {
    struct sigaction action;
    // Zeroed flags leave out SA_RESTART, so a blocking call such as poll ends with EINTR instead
    // of resuming.
    std::memset(&action, 0, sizeof action);
    action.sa_handler = record;
    sigemptyset(&action.sa_mask);
    ::sigaction(kEndSignals[i], &action, &previous_[i]);
  }
}

EndSignals::~EndSignals() {
  // Joined before the old handlers return: a signal still to come could otherwise meet the default
  // action and end the process.
  if (sender_.joinable()) sender_.join();
  for (int i = 0; i < 3; ++i) ::sigaction(kEndSignals[i], &previous_[i], nullptr);
  clearEndRequest();
}

void EndSignals::sendAfter(int signalNumber, std::chrono::milliseconds delay) {
  if (sender_.joinable()) sender_.join();
  sender_ = std::thread([this, signalNumber, delay] {
    std::this_thread::sleep_for(delay);
    pthread_kill(waiter_, signalNumber);
  });
}

bool processRunning(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  // "pid (name) state ...": the state follows the name's closing parenthesis.
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

bool processStops(int pid) {
  for (int tries = 0; tries < 200; ++tries) {
    if (!processRunning(pid)) return true;
    ::usleep(10'000);
  }
  return false;
}

bool noChildLeft() {
  int status = 0;
  // With WNOHANG, 0 means children still run, and a positive result is an exited child, reaped by
  // this very call.
  return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

}  // namespace vocabolo::testing

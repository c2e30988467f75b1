// TerminalConsole's keys: the terminal's bytes read as they come (curses
// reads none of them), turned into the program's keys by the decoder, and
// the terminal's new size when it changes.
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string_view>
#include <vector>

#include "console/terminal_console.h"
#include "platform/end_request.h"

namespace vocabolo {

namespace {

// Keys typed into a window too small to show the screen wait here.
constexpr std::size_t kMaxHeldKeys = 256;
// What one read takes at most: a paste comes in a few reads.
constexpr std::size_t kReadSize = 4096;

using Clock = std::chrono::steady_clock;

// Whole milliseconds from `from` to `to`, rounded down (the time a byte has
// waited) or up (the time still to wait, so that a poll does not wake just
// short of its end and poll again at once).
int millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
  return static_cast<int>(std::clamp<long long>(ms, 0, 1'000'000));
}
int millisecondsLeft(Clock::time_point now, Clock::time_point end) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
  return static_cast<int>(std::clamp<long long>(ms, 0, 1'000'000));
}

}  // namespace

std::string TerminalConsole::pollKey(int timeoutMs) {
  throwOnSignal();
  if (!keyReady()) readTerminal(timeoutMs);
  if (!keyReady()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

bool TerminalConsole::keyWaiting() {
  // One read takes every byte already there: a pasted accented letter is
  // one key waiting as soon as its bytes are in.
  if (!keyReady()) readTerminal(0);
  return keyReady();
}

bool TerminalConsole::keyReady() {
  if (keys_.empty()) return false;
  if (windowBigEnough()) return true;
  // Held until the window is big enough again, as many as make sense.
  if (keys_.size() > kMaxHeldKeys) keys_.resize(kMaxHeldKeys);
  return false;
}

void TerminalConsole::readTerminal(int timeoutMs) {
  const bool forever = timeoutMs < 0;
  const Clock::time_point deadline =
      forever ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<std::string> decoded;  // what one read gave
  auto handOut = [&] {
    for (std::string& key : decoded) keys_.push_back(std::move(key));
    const bool got = !decoded.empty();
    decoded.clear();
    return got;
  };
  for (;;) {
    if (takeResize()) return;
    Clock::time_point now = Clock::now();
    int waitMs = forever ? -1 : millisecondsLeft(now, deadline);
    // An Escape waits no longer than the escape delay for the rest of its key.
    const int sequenceLeft = decoder_.waitLeft(millisecondsBetween(lastRead_, now));
    if (sequenceLeft >= 0) waitMs = waitMs < 0 ? sequenceLeft : std::min(waitMs, sequenceLeft);
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&input, 1, waitMs);
    throwOnSignal();
    if (ready < 0) {
      if (errno == EINTR) continue;  // a resize, or a signal that is no end
      return;
    }
    now = Clock::now();
    if (ready == 0) {
      decoder_.wait(millisecondsBetween(lastRead_, now), decoded);
      if (handOut() || now >= deadline) return;
      continue;
    }
    char bytes[kReadSize];
    const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      // The terminal is gone (its window closed, the connection dropped):
      // the program ends as on the hang-up signal that comes with it.
      recordEndRequest(SIGHUP);
      throwOnSignal();
    }
    takeInput(std::string_view(bytes, static_cast<std::size_t>(got)), now, decoded);
    if (handOut() || now >= deadline) return;
  }
}

void TerminalConsole::takeInput(std::string_view bytes, Clock::time_point now,
                                std::vector<std::string>& keys) {
  decoder_.take(bytes, millisecondsBetween(lastRead_, now), keys);
  lastRead_ = now;
  takeReports();
}

bool TerminalConsole::takeResize() {
  if (!TerminalRestore::takeResize()) return false;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  onResize();
  return true;
}

}  // namespace vocabolo

// TerminalConsole's modes: asked for at the start, the answers taken as they
// come among the keys, and given back at the end, before curses ends and the
// terminal leaves raw mode (so that an answer still to come is read here,
// not echoed or typed into the shell).
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "console/terminal_console.h"

namespace vocabolo {

namespace {

using Clock = std::chrono::steady_clock;

// How long after its questions a terminal may take to answer them, when the
// program ends that soon: a round trip over a slow link. Later than that, a
// terminal that has not answered is taken not to.
constexpr auto kAnswerWait = std::chrono::milliseconds(500);

void writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void TerminalConsole::askModes() {
  // The answers come among the keys: start-up does not wait for them.
  writeAll(ModeRequests::startBytes());
  modesAsked_ = Clock::now();
  restore_.onUndo([this] { giveModesBack(); });
}

void TerminalConsole::giveModesBack() {
  awaitAnswers();
  writeAll(modes_.endBytes());
}

void TerminalConsole::takeReports() {
  bool changed = false;
  for (const TerminalReport& report : decoder_.takeReports()) changed |= modes_.take(report);
  if (changed) armCrashReset();
}

void TerminalConsole::awaitAnswers() {
  const Clock::time_point deadline = modesAsked_ + kAnswerWait;
  std::vector<std::string> dropped;
  while (!modes_.answered()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&input, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    char bytes[256];
    const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return;
    takeInput(std::string_view(bytes, static_cast<std::size_t>(got)), Clock::now(), dropped);
  }
}

}  // namespace vocabolo

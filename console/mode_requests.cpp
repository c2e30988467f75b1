#include "console/mode_requests.h"

namespace vocabolo {

namespace {

// DECRQM's states of a mode.
constexpr int kSet = 1;
constexpr int kReset = 2;

// CSI ? 1036 and the final of each request: $p asks, h sets, l resets.
std::string metaSendsEscape(const char* final) {
  return "\x1b[?" + std::to_string(ModeRequests::kMetaSendsEscape) + final;
}

}  // namespace

std::string ModeRequests::startBytes() {
  // The state is asked before the mode is set; the device attributes last,
  // so that their answer comes after the state's.
  return metaSendsEscape("$p") + metaSendsEscape("h") + "\x1b[c";
}

bool ModeRequests::take(const TerminalReport& report) {
  const std::string before = endBytes();
  if (report.kind == TerminalReport::Kind::DeviceAttributes) {
    answered_ = true;
  } else if (report.mode == kMetaSendsEscape) {
    metaSendsEscape_ = report.state;
  }
  return endBytes() != before;
}

std::string ModeRequests::endBytes() const {
  switch (metaSendsEscape_) {
    case -1:      // untold: reset, the default
    case kReset:  // reset before, reset again
      return metaSendsEscape("l");
    case kSet:  // set before: still so
    default:    // unknown to the terminal, or fixed: unchanged
      return {};
  }
}

}  // namespace vocabolo

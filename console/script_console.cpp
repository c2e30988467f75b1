#include "console/script_console.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace vocabolo {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kTicksPerSecond = 18.2;
// A poll that does not wait still takes a little time, so a loop that peeks
// at the keyboard until the clock moves on comes to an end.
constexpr double kPeekSeconds = 0.0001;
// How often a waiting poll looks at the script.
constexpr int kWaitStepMs = 20;
// Sums of poll times drift in the last bits; a wait of 1 s is over after ten
// polls of 100 ms.
constexpr double kClockSlack = 1e-9;

}  // namespace

ScriptConsole::ScriptConsole(CalendarDate date, double startSeconds)
    : date_(date), now_(startSeconds) {}

ScriptConsole& ScriptConsole::type(std::string_view keys) {
  for (char key : keys) this->key(std::string(1, key));
  return *this;
}

ScriptConsole& ScriptConsole::typeUtf8(std::string_view text) {
  // A code is a key, and so is a stand-in ("E'" for È).
  for (const char32_t character : decodeUtf8(text)) {
    const std::string_view held = cp437TextOf(character);
    if (!held.empty()) key(std::string(held));
  }
  return *this;
}

ScriptConsole& ScriptConsole::key(std::string key) {
  Item item;
  item.key = std::move(key);
  script_.push_back(std::move(item));
  return *this;
}

ScriptConsole& ScriptConsole::paste(std::string_view keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i == 0) {
      key(std::string(1, keys[i]));
    } else {
      keyWithTheLast(std::string(1, keys[i]));
    }
  }
  return *this;
}

ScriptConsole& ScriptConsole::keyWithTheLast(std::string key) {
  this->key(std::move(key));
  script_.back().pasted = true;
  return *this;
}

ScriptConsole& ScriptConsole::wait(double seconds) {
  Item item;
  item.kind = Kind::Wait;
  item.until = seconds;
  script_.push_back(std::move(item));
  return *this;
}

ScriptConsole& ScriptConsole::resize() {
  Item item;
  item.kind = Kind::Resize;
  script_.push_back(std::move(item));
  return *this;
}

ScriptConsole& ScriptConsole::act(std::function<void()> action) {
  Item item;
  item.kind = Kind::Action;
  item.action = std::move(action);
  script_.push_back(std::move(item));
  return *this;
}

void ScriptConsole::present(const Screen& screen, const CursorState&) {
  ++presents_;
  presented_ = screen;
}

bool ScriptConsole::keyWaiting() {
  return !script_.empty() && script_.front().kind == Kind::Key && script_.front().pasted;
}

void ScriptConsole::advance(double seconds) {
  now_ += seconds;
  // The time of day starts again at midnight, as the PC's timer does.
  while (now_ >= kSecondsPerDay) now_ -= kSecondsPerDay;
  elapsed_ += seconds;
  steady_ += std::chrono::nanoseconds(std::llround(seconds * 1e9));
}

std::string ScriptConsole::pollKey(int timeoutMs) {
  const bool waiting = timeoutMs != 0;
  int waitedMs = 0;
  for (;;) {
    if (script_.empty()) {
      if (waiting) throw ScriptEnded{};
      advance(kPeekSeconds);
      return {};
    }
    Item& item = script_.front();
    if (item.kind == Kind::Action) {
      std::function<void()> action = std::move(item.action);
      script_.pop_front();
      action();
      continue;
    }
    if (item.kind == Kind::Resize) {
      script_.pop_front();  // a resize ends a waiting poll at once
      advance(kPeekSeconds);
      return {};
    }
    if (item.kind == Kind::Wait) {
      // The wait counts from the moment the script reaches it.
      if (!item.started) {
        item.started = true;
        item.until += elapsed_;
      }
      if (elapsed_ + kClockSlack >= item.until) {
        script_.pop_front();
        continue;
      }
      if (!waiting) {
        advance(kPeekSeconds);
        return {};
      }
      const int step = timeoutMs < 0 ? kWaitStepMs : std::min(kWaitStepMs, timeoutMs - waitedMs);
      advance(step / 1000.0);
      waitedMs += step;
      if (timeoutMs > 0 && waitedMs >= timeoutMs) return {};
      continue;
    }
    std::string key = std::move(item.key);
    script_.pop_front();
    if (!waiting) advance(kPeekSeconds);
    return key;
  }
}

void ScriptConsole::tone(int frequency, int ticks) {
  tones_.push_back({frequency, ticks});
  advance(std::max(ticks, 0) / kTicksPerSecond);
}

void ScriptConsole::clearRecords() {
  tones_.clear();
  bells_ = 0;
  presents_ = 0;
}

std::size_t MemoryPrinter::write(std::string_view bytes) {
  if (!failing_) {
    bytes_ += bytes;
    return bytes.size();
  }
  auto taken =
      static_cast<std::size_t>(std::clamp<long>(failAfter_, 0, static_cast<long>(bytes.size())));
  bytes_ += bytes.substr(0, taken);
  failAfter_ -= static_cast<long>(taken);
  return taken;
}

}  // namespace vocabolo

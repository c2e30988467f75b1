// What vocabolo does while one of its changes waits for the programs
// reading the dictionary beside it (vocabolo-export, vocabolo-check): it
// waits. For the first seconds, which a reading takes, nothing shows. Then
// the prompt line says whom it waits for ("waiting for vocabolo-export (pid
// 4242) to finish reading..."), and it goes on waiting: the typed entry is
// stored once the reader is done. Escape gives the change up, where it can be
// given up (a change not begun); any other key sounds the refusal tone. When
// the wait ends, either way, the prompt line is as it was.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/screen.h"
#include "console/text_console.h"
#include "platform/change_lock.h"

namespace vocabolo {

class ReaderWaitNotice : public ChangeWaiter {
 public:
  // How long a change waits before the prompt line says so.
  static constexpr std::chrono::milliseconds kQuietWait{3000};
  // How often, once it says so, the wait looks for Escape.
  static constexpr std::chrono::milliseconds kKeyCheck{50};

  explicit ReaderWaitNotice(TextConsole& console) : console_(console) {}

  std::optional<std::chrono::milliseconds> keepWaiting(
      std::chrono::milliseconds waited, bool mayGiveUp,
      const std::function<std::string()>& reader) override;
  void waitEnded() override;

  // The notice's words for `reader` (CP437, one screen row at most).
  static std::string noticeText(const std::string& reader, bool mayGiveUp);

 private:
  void show(const std::string& text);

  TextConsole& console_;
  bool shown_ = false;
  // The prompt line under the notice: character and attribute of each cell.
  std::array<std::uint8_t, 2 * kScreenColumns> saved_{};
};

}  // namespace vocabolo

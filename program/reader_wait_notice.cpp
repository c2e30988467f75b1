/*
 * Puts a notice over the prompt row while a change waits for a reader, and takes it away again.
 * Each call of keepWaiting() answers with the time to sleep before the next look, or with nothing
 * to give the change up. The first call past the quiet time saves the row and draws over it;
 * waitEnded() restores it.
 */
#include "program/reader_wait_notice.h"

#include <algorithm>

namespace vocabolo {

namespace {

constexpr int kPromptRow = 23;
constexpr const char* kEscape = "\x1b";

}  // namespace

std::string ReaderWaitNotice::noticeText(const std::string& reader, bool mayGiveUp) {
  // A program's name is whatever bytes it was given: printable ASCII only.
  std::string who = reader;
  std::replace_if(
      who.begin(), who.end(), [](char c) { return c < 0x20 || c > 0x7E; }, '?');
  std::string text = "    waiting for " + who + " to finish reading...";
  if (mayGiveUp) text += " Esc gives up";
  text.resize(std::min<std::size_t>(text.size(), kScreenColumns));
  return text;
}

std::optional<std::chrono::milliseconds> ReaderWaitNotice::keepWaiting(
    std::chrono::milliseconds waited, bool mayGiveUp, const std::function<std::string()>& reader) {
  // A reading takes a moment: the wait goes unseen until it is long.
  if (waited < kQuietWait) return kQuietWait - waited;
  if (!shown_) show(noticeText(reader(), mayGiveUp));
  // Takes all the keys waiting, not one per look. Escape is refused with the tone like the others
  // when the change cannot be given up.
  for (std::string key = console_.inkey(); !key.empty(); key = console_.inkey()) {
    if (key == kEscape && mayGiveUp) return std::nullopt;
    console_.refusalTone();
  }
  return kKeyCheck;
}

void ReaderWaitNotice::show(const std::string& text) {
  Screen& screen = console_.screen();
  for (int column = 1; column <= kScreenColumns; ++column) {
    // Two bytes a cell: column 3 has its character at index 4 and its attribute at 5.
    const auto at = static_cast<std::size_t>(2 * (column - 1));
    saved_[at] = screen.character(kPromptRow, column);
    saved_[at + 1] = screen.attribute(kPromptRow, column);
  }
  // In the prompt line's own colours, the cursor left where it is.
  const std::uint8_t attribute = saved_[1];
  for (int column = 1; column <= kScreenColumns; ++column) {
    const auto at = static_cast<std::size_t>(column - 1);
    const char character = at < text.size() ? text[at] : ' ';
    screen.put(kPromptRow, column, static_cast<std::uint8_t>(character), attribute);
  }
  shown_ = true;
  console_.present();
}

void ReaderWaitNotice::waitEnded() {
  if (!shown_) return;
  shown_ = false;
  Screen& screen = console_.screen();
  for (int column = 1; column <= kScreenColumns; ++column) {
    const auto at = static_cast<std::size_t>(2 * (column - 1));
    screen.put(kPromptRow, column, saved_[at], saved_[at + 1]);
  }
  console_.present();
}

}  // namespace vocabolo

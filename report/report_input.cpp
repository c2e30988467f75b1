// The report's prompt line and its answer input.
#include "report/report_program.h"
#include "screen/console_texts.h"
#include "screen/insertion_cell.h"

namespace vocabolo {

namespace {

// The idle counter runs 1..5; the mark is drawn at the positions it covers.
constexpr int kIdleCycle = 5;

}  // namespace

void ReportProgram::reportPrompt(const std::string& text) {
  console_.writeText(promptLineStart() + std::string(79, ' ') + promptLineStart());
  console_.writeText(text);
}

std::string ReportProgram::reportInput(int width, int helpContext, Typing typing) {
  state_.helpContext = helpContext;
  console_.locate(std::nullopt, std::nullopt, 0);
  std::string answer;
  InsertionCell at{console_.cursorRow(), console_.cursorColumn()};
  int idle = 0;
  // Nothing is written past the right edge (see InsertionCell).
  auto writeAt = [&](const std::string& text) {
    console_.locate(at.row, at.cursorColumn());
    if (at.onScreen()) console_.writeText(text);
  };
  for (;;) {
    const std::string key = console_.pollKey();
    if (key.empty()) {
      idle = idle == kIdleCycle ? 1 : idle + 1;
      // The mark holds one character, so it is drawn once in each cycle and
      // stays until a key writes over it.
      if (idle <= static_cast<int>(kCursorMark.size())) {
        writeAt(kCursorMark.substr(static_cast<std::size_t>(idle - 1), 1));
      }
      console_.locate(at.row, at.cursorColumn());
      continue;
    }
    if (key == std::string(1, kEscape)) {
      help_.showReportHelp(state_.helpContext);
      continue;
    }
    if (key == std::string(1, kBackspace)) {
      if (answer.empty()) return key;
      writeAt(" ");
      --at.column;
      console_.locate(at.row, at.cursorColumn());
      answer.pop_back();
      continue;
    }
    if (key == std::string(1, kEnter)) {
      writeAt(" ");
      return answer;
    }
    // Control codes, extended keys (code 0 first), and what the answer's
    // typing leaves out.
    if (!takesKey(key, typing)) continue;
    if (static_cast<int>(answer.size()) >= width) {
      console_.refusalTone();
      continue;
    }
    if (!at.onScreen()) {
      console_.refusalTone();
      continue;
    }
    answer += key;
    writeAt(key);
    at.column += static_cast<int>(key.size());
  }
}

}  // namespace vocabolo

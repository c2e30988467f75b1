#include "console/printer.h"

#include <algorithm>

#include "platform/run_time_error.h"

namespace vocabolo {

void Printer::print(std::string_view text) {
  // A run of bytes that go as they are is appended in one piece, up to a
  // line end, a letter that the charset writes otherwise, or the place
  // where the printer's width ends the line. The column counter counts
  // characters, however many bytes each takes in the printer's charset.
  const bool limited = width_ > 0 && width_ < 255;
  while (!text.empty()) {
    std::size_t end = text.size();
    if (limited) end = std::min(end, static_cast<std::size_t>(std::max(1, width_ - column_ + 1)));
    std::size_t run = plainRun(text, end, charset_);
    if (run > 0) {
      pending_.append(text.data(), run);
    } else if (text.front() == '\r' || text.front() == '\n') {
      pending_ += text.front();
      column_ = 1;
      text.remove_prefix(1);
      continue;
    } else {
      appendPrinterCharacter(pending_, text.front(), charset_);
      run = 1;
    }
    column_ += static_cast<int>(run);
    text.remove_prefix(run);
    // A line that reaches the printer's width is ended for it.
    if (limited && column_ > width_) {
      pending_ += "\r\n";
      column_ = 1;
    }
  }
}

void Printer::printLine(std::string_view text) {
  print(text);
  print("\r\n");
}

void Printer::tabTo(int column) {
  static const std::string kBlanks(64, ' ');
  if (column_ > column) print("\r\n");
  for (int blanks = column - column_; blanks > 0;) {
    const int piece = std::min(blanks, static_cast<int>(kBlanks.size()));
    print(std::string_view(kBlanks).substr(0, static_cast<std::size_t>(piece)));
    blanks -= piece;
  }
}

void Printer::flush() {
  if (pending_.empty()) return;
  const std::size_t sent = std::min(port_.write(pending_), pending_.size());
  // What reached the printer is gone from the buffer, so a retry sends only the rest.
  pending_.erase(0, sent);
  if (!pending_.empty()) throwFailure();
}

void Printer::finishJob() {
  flush();
  if (!port_.finish()) throwFailure();
}

void Printer::discardJob() {
  pending_.clear();
  column_ = 1;
  port_.abandonJob();
}

void Printer::sendNow() noexcept {
  try {
    if (pending_.empty()) return;
    const std::size_t sent = port_.writeNow(pending_);
    pending_.erase(0, std::min(sent, pending_.size()));
  } catch (...) {
    // Too late to tell anyone: the program is ending.
  }
}

void Printer::throwFailure() const {
  const PrinterFailure failure = port_.lastFailure();
  throw RunTimeError(failure.code, failure.detail);
}

}  // namespace vocabolo

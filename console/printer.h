// Printer: the program's printer side, an object of its own beside the
// console. It composes what is printed in the printer's charset, with its
// own column counter (in characters, 1 at the start of a line), and sends it
// to its PrinterPort only when told (flush), so that a failed send can be
// tried again without sending twice what already reached the printer.
//
// A print job is what goes to the port between two ends of a job: bytes go
// out only through flush and sendNow (the port's write and writeNow), a job
// ends with finishJob (the port's finish: a print command prints it) or is
// given up with discardJob (the port's abandonJob); the next bytes sent
// begin the next job. Texts are given in CP437.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/printer_charset.h"
#include "console/printer_port.h"

namespace vocabolo {

class Printer {
 public:
  explicit Printer(PrinterPort& port) : port_(port) {}

  // --- composing ---
  // The text from the column counter on; a CR or an LF in it starts the
  // line again, and a line that reaches the width is ended for it.
  void print(std::string_view text);
  // The text, then CR LF.
  void printLine(std::string_view text = {});
  // Blanks until the column counter reaches `column`; past it, a new line first.
  void tabTo(int column);
  int column() const { return column_; }
  // A line that reaches `width` characters gets a CR LF; 0 or 255 and more: no limit.
  void setWidth(int width) { width_ = width; }
  // The charset the printer is sent: UTF-8 unless set otherwise.
  void setCharset(PrinterCharset charset) { charset_ = charset; }

  // --- sending ---
  bool hasPending() const { return !pending_.empty(); }
  std::size_t pendingBytes() const { return pending_.size(); }
  // Sends what was composed; on a failure what did not get through stays to
  // be sent by the next flush, and the printer's failure is thrown as a
  // RunTimeError (a device fault, or a device timeout when it took nothing
  // for its timeout).
  void flush();
  // Sends what is left and ends the job; a failure is thrown as for a flush.
  void finishJob();
  // Drops what was composed but not sent (a printout given up), and the job
  // under way with it (a print command still running is stopped); the next
  // line starts at column 1.
  void discardJob();
  // For the program's end in the middle of a printout: sends what the
  // printer takes at once of what was composed, waiting for nothing, and
  // reports no failure (see PrinterPort::writeNow).
  void sendNow() noexcept;

 private:
  [[noreturn]] void throwFailure() const;

  PrinterPort& port_;
  std::string pending_;  // composed, not yet taken by the port
  int column_ = 1;
  int width_ = 80;
  PrinterCharset charset_ = PrinterCharset::Utf8;
};

}  // namespace vocabolo

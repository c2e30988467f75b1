/*
 * Turns a failed step into a message on the console and a decision: skip the step, run it again,
 * jump to the report menu or end the program. handle() is the way in; it treats division by zero
 * in the filing program, memory and printer failures on their own and looks the rest up in a table
 * of messages. Endings go through end(), which reads the message back from the screen, so the
 * message has to be written before end() is called.
 */
#include "program/error_handlers.h"

#include <string>
#include <vector>

#include "platform/exit_status.h"
#include "platform/text_trim.h"
#include "program/place.h"
#include "screen/console_texts.h"

namespace vocabolo {

namespace {

// A message is texts and numbers written one after the other; a number (the
// error code or the location code) is written as the console writes numbers.
struct Piece {
  // The text member counts only for Text; Code and Location take their numbers from the failure at
  // the time of writing.
  enum Kind { Text, Code, Location } kind;
  const char* text = "";
};

enum class Then { End, RetryAfterKey };

struct MessageRow {
  int code;
  std::vector<Piece> pieces;
  // A row that names no outcome ends the program; of the rows here only kDiskNotReady asks for a
  // retry.
  Then then = Then::End;
};

// The tables are built on the first call and kept for the whole run, so the returned reference
// stays valid.
const std::vector<MessageRow>& messageRows(HandlerKind kind) {
  static const std::vector<MessageRow> common = {
      {err::kFileNotFound,
       {{Piece::Text, "Your data file or a support file was not found at line"},
        {Piece::Location},
        {Piece::Text, "."}}},
      {err::kDiskFull, {{Piece::Text, "Disk full. No recovery possible. Program aborting."}}},
      {err::kHelpTableEnd, {{Piece::Text, "Out of DATA. Probably errors in help subroutines."}}},
      {err::kOverflow,
       {{Piece::Text, "Overflow error in line"},
        {Piece::Location},
        {Piece::Text, ". No recovery possible. Program aborting."}}},
      {err::kInternal,
       {{Piece::Text, "BASIC Interpreter Error. No recovery possible. Program aborting."}}},
      {err::kBadFileName,
       {{Piece::Text, "Illegal filename used in line"},
        {Piece::Location},
        {Piece::Text, ". No recovery possible. Program aborting."}}},
      {err::kDiskNotReady,
       {{Piece::Text, "Disk not ready. Check drive door. Press ENTER to continue..."}},
       Then::RetryAfterKey},
      {err::kPathFileAccess,
       {{Piece::Text, "Path not found. No recovery possible. Program aborting."}}},
      {err::kPathNotFound,
       {{Piece::Text, "Path not found. No recovery possible. Program aborting."}}},
  };
  // Each kind's table is a copy of the common rows with its own added, so a row put into common
  // reaches both programs.
  static const std::vector<MessageRow> filing = [] {
    std::vector<MessageRow> rows = common;
    rows.push_back(
        {err::kTooManyFiles,
         {{Piece::Text, "Too many files open. Modify or add FILES line in CONFIG.SYS."}}});
    return rows;
  }();
  static const std::vector<MessageRow> report = [] {
    std::vector<MessageRow> rows = common;
    rows.push_back({err::kTooManyFiles,
                    {{Piece::Text, "Too many files open. Modify FILES line in CONFIG.SYS."}}});
    // Only the report needs this row: handle() skips a division by zero in the filing program
    // before it looks at the table.
    rows.push_back({err::kDivisionByZero,
                    {{Piece::Text, "There is a division by zero in your computation in line"},
                     {Piece::Location},
                     {Piece::Text, "."}}});
    return rows;
  }();
  return kind == HandlerKind::Filing ? filing : report;
}

// The message for a code that has no row. The 0 is a filler that is not shown: the Code piece
// writes the code of the failure itself.
MessageRow generalMessage(HandlerKind kind) {
  return {
      0,
      {{Piece::Text, kind == HandlerKind::Filing ? "Filing program error" : "Report program error"},
       {Piece::Code},
       {Piece::Text, "trapped at line"},
       {Piece::Location},
       {Piece::Text, ". Program aborting."}}};
}

bool isPrinterFailure(int code) {
  return code == err::kDeviceTimeout || code == err::kDeviceFault || code == err::kOutOfPaper ||
         code == err::kDeviceIo || code == err::kDeviceUnavailable;
}

bool isOutOfMemory(int code) {
  return code == err::kOutOfMemory || code == err::kOutOfStringSpace;
}

// What the user saw, for the program's last words on standard error.
std::string rowWithoutTrailingBlanks(const TextConsole& console, int row) {
  return std::string(withoutTrailingBlankCells(console.screen().rowText(row)));
}

}  // namespace

std::string lastWordsDetail(const RunTimeError& error) {
  std::string words = std::string("vocabolo: ") + error.what();
  if (error.code() == err::kInternal) {
    words += "\nvocabolo: run vocabolo-check in this directory to see what is damaged.";
  }
  return words;
}

// The colour is set before the prompt line is cleared, and it stays in force for the message
// written next. Handlers that let the program go on in the report therefore set the input colour
// again.
void ProgramErrorHandler::alarm() {
  for (int i = 0; i < 3; ++i) {
    console_.tone(1000, 1);
    console_.tone(25000, 1);  // above hearing: a pause
  }
  console_.setColor(kErrorMessage);
  console_.writeText(clearPromptLine());
}

void ProgramErrorHandler::end(const RunTimeError& error) {
  // Row 23 holds the messages of the prompt line, row 25 the one for memory. Either may be blank,
  // so a line end goes only between parts that have text: with row 23 blank, the farewell starts
  // directly with row 25.
  std::string farewell = rowWithoutTrailingBlanks(console_, 23);
  std::string below = rowWithoutTrailingBlanks(console_, 25);
  if (!below.empty()) farewell += (farewell.empty() ? "" : "\n") + below;
  farewell += (farewell.empty() ? "" : "\n") + lastWordsDetail(error);
  throw ProgramEnd{exitStatusOf(error.code()), farewell};
}

// Asks until the key is A or R in either case; any other key clears the line and brings the
// question up again. Abort skips the step in the filing program, but in the report it abandons the
// work under way by throwing to the report menu.
Outcome ProgramErrorHandler::printerQuestion() {
  for (;;) {
    console_.writeText("Printer I/O Error. Abort or Retry?");
    const std::string key = console_.waitKey();
    console_.writeText(clearPromptLine());
    if (key == "A" || key == "a") {
      console_.writeText("Operation aborted.");
      if (kind_ == HandlerKind::Filing) return Outcome::Skip;
      console_.setColor(kInputField);
      throw Jump{Place::ReportMenu};
    }
    if (key == "R" || key == "r") {
      console_.writeText("Retrying...");
      if (kind_ == HandlerKind::Report) console_.setColor(kInputField);
      return Outcome::Retry;
    }
  }
}

Outcome ProgramErrorHandler::handle(const RunTimeError& error, int location) {
  const int code = error.code();
  // Comes before the alarm, so that the skipped step leaves neither a sound nor a cleared prompt
  // line.
  if (kind_ == HandlerKind::Filing && code == err::kDivisionByZero) return Outcome::Skip;
  alarm();
  if (isOutOfMemory(code)) {
    console_.locate(25, 1);
    const std::string marks(3, '\x04');
    // A line end on the last row would scroll the whole screen, taking the
    // message off row 25 and the red line off row 23. The program ends next,
    // so no line end.
    console_.writeText(marks + " OUT OF MEMORY " + marks +
                       " (BASIC may not have been started with /S:2048)");
    end(error);
  }
  if (isPrinterFailure(code)) return printerQuestion();

  MessageRow row = generalMessage(kind_);
  // The general message stands unless a row has the code. The loop does not stop at a match, so of
  // two rows with one code the later would win.
  for (const MessageRow& candidate : messageRows(kind_)) {
    if (candidate.code == code) row = candidate;
  }
  for (std::size_t i = 0; i < row.pieces.size(); ++i) {
    const Piece& piece = row.pieces[i];
    const bool last = i + 1 == row.pieces.size();
    switch (piece.kind) {
      case Piece::Code:
        console_.writeNumber(code);
        break;
      case Piece::Location:
        console_.writeNumber(location);
        break;
      case Piece::Text:
        // Only a message that ends the program closes with a line end. The one that waits for a
        // key leaves the cursor behind its text.
        if (last && row.then == Then::End) {
          console_.writeLine(piece.text);
        } else {
          console_.writeText(piece.text);
        }
        break;
    }
  }
  if (row.then == Then::RetryAfterKey) {
    console_.waitKey();  // the text says ENTER, but any key goes on
    if (kind_ == HandlerKind::Report) console_.setColor(kInputField);
    return Outcome::Retry;
  }
  end(error);
}

}  // namespace vocabolo

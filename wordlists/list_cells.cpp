/*
 * Cuts the bytes of a word list into rows of cells, and writes single cells with the quotes they
 * need. Plain input is gathered up to a line feed and split at separators; quoted input runs
 * through a state machine whose state_ carries over from one piece to the next. Both paths lay a
 * row's cells end to end in cellBytes_, with their ends in cellEnds_, and endRow hands them to the
 * sink as views. finish must follow the last feed, since a last row without a line end is handed
 * on there. After a fault no more input is read.
 */
#include "wordlists/list_cells.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vocabolo {

namespace {

// No row of a word list comes near these: nine cells of at most 68
// characters of at most 4 bytes, doubled by quoting. Past them the file is
// something else, or a quote was left open, and memory stays bounded.
constexpr std::size_t kMaxLineBytes = 1 << 20;
// Checked in grow, so for quoted lists; a plain list has the line limit alone.
constexpr std::size_t kMaxCellBytes = 1 << 16;

constexpr const char* kQuoteOutOfPlace =
    "a quote out of place: a cell with quotes must be quoted whole, its quotes doubled";

// Takes off one line end at most: "a\r\r\n" keeps its first carriage return. A carriage return
// with no line feed goes too, as a last line may end that way.
std::string_view withoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

ListCellReader::ListCellReader(const ListLayout& layout, int firstLine, RowSink sink)
    : layout_(layout), sink_(std::move(sink)), line_(firstLine) {
  // feedQuoted scans unquoted cells with this table. The quote is in it so that the scan stops
  // there and reports the fault; the carriage return is not, because only a line feed after it
  // makes it part of a line end.
  ends_[layout.separator] = true;
  ends_['\n'] = true;
  ends_['"'] = true;
}

void ListCellReader::feed(std::string_view bytes) {
  if (layout_.quoted) {
    feedQuoted(bytes);
  } else {
    feedPlain(bytes);
  }
}

void ListCellReader::finish() {
  if (fault_) return;
  if (!layout_.quoted) {
    if (!pending_.empty()) splitPlainLine(pending_);
    pending_.clear();
    return;
  }
  switch (state_) {
    case State::RowStart:
      return;
    case State::Quoted:
      fail(cellLine_, "a quoted cell is not closed before the end of the file");
      return;
    case State::CellStart:
    case State::Plain:
    case State::AfterQuote:
    case State::AfterQuoteReturn:
      // endRow needs this to tell a last row of "" from an empty line. In CellStart the input
      // stopped after a separator, so "a," still gets its empty second cell.
      lastQuoted_ = state_ == State::AfterQuote || state_ == State::AfterQuoteReturn;
      // A last line may end in a carriage return alone.
      if (state_ == State::Plain && !cellBytes_.empty() && cellBytes_.back() == '\r' &&
          cellBytes_.size() > (cellEnds_.empty() ? 0 : cellEnds_.back())) {
        cellBytes_.pop_back();
      }
      endCell();
      endRow();
      return;
  }
}

void ListCellReader::feedPlain(std::string_view bytes) {
  while (!bytes.empty() && !fault_) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      pending_.append(bytes);
      if (pending_.size() > kMaxLineBytes) {
        fail(line_, "a line of more than " + std::to_string(kMaxLineBytes) +
                        " bytes: this is not a word list");
      }
      return;
    }
    // A line that lies whole in this piece is split in place, without a copy through pending_.
    if (pending_.empty()) {
      splitPlainLine(bytes.substr(0, end + 1));
    } else {
      pending_.append(bytes.substr(0, end + 1));
      splitPlainLine(pending_);
      pending_.clear();
    }
    // Counted after the split, so that the row and its faults carry the line's own number.
    ++line_;
    bytes.remove_prefix(end + 1);
  }
}

void ListCellReader::splitPlainLine(std::string_view line) {
  line = withoutLineEnd(line);
  if (line.empty()) return;
  if (line.size() > kMaxLineBytes) {
    fail(line_, "a line of more than " + std::to_string(kMaxLineBytes) +
                    " bytes: this is not a word list");
    return;
  }
  rowLine_ = line_;
  for (;;) {
    const std::size_t end = line.find(static_cast<char>(layout_.separator));
    // With no separator left, end is npos and this takes the rest of the line as the last cell.
    cellBytes_.append(line.substr(0, end));
    cellEnds_.push_back(cellBytes_.size());
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + 1);
  }
  lastQuoted_ = false;
  endRow();
}

void ListCellReader::feedQuoted(std::string_view bytes) {
  const char separator = static_cast<char>(layout_.separator);
  std::size_t at = 0;
  const std::size_t size = bytes.size();
  while (at < size && !fault_) {
    const char c = bytes[at];
    switch (state_) {
      case State::RowStart:
        // A line of "\r\n" is not caught here: it is read as a cell, loses its carriage return and
        // is dropped by endRow.
        if (c == '\n') {  // an empty line
          ++line_;
          ++at;
          continue;
        }
        rowLine_ = line_;
        rowBytes_ = 0;
        state_ = State::CellStart;
        continue;  // the same byte starts the first cell
      case State::CellStart:
        if (c == '"') {
          state_ = State::Quoted;
          cellLine_ = line_;
          ++at;
          ++rowBytes_;
        } else {
          // The byte is not consumed, so a separator here makes Plain end an empty cell: "a,,b"
          // has three.
          state_ = State::Plain;
        }
        continue;
      case State::Plain: {
        // To the next separator, line end or quote.
        std::size_t end = at;
        while (end < size && !ends_[static_cast<unsigned char>(bytes[end])]) ++end;
        if (!grow(bytes.substr(at, end - at))) return;
        at = end;
        // The cell may go on in the next piece; state_ stays Plain and the scan resumes there.
        if (at == size) return;
        if (bytes[at] == '"') {
          fail(line_, kQuoteOutOfPlace);
          return;
        }
        // A carriage return before the line feed belongs to the line end.
        if (bytes[at] == '\n' && !cellBytes_.empty() && cellBytes_.back() == '\r' &&
            cellBytes_.size() > (cellEnds_.empty() ? 0 : cellEnds_.back())) {
          cellBytes_.pop_back();
        }
        lastQuoted_ = false;
        endCell();
        if (bytes[at] == '\n') {
          ++line_;
          endRow();
        } else {
          state_ = State::CellStart;
        }
        ++at;
        ++rowBytes_;
        continue;
      }
      case State::Quoted: {
        const void* found = std::memchr(bytes.data() + at, '"', size - at);
        const std::size_t end =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : size;
        const std::string_view text = bytes.substr(at, end - at);
        // Line ends inside a quoted cell count too, so that later rows report their true line in
        // the file.
        line_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        if (!grow(text)) return;
        at = end;
        if (at < size) {
          state_ = State::AfterQuote;
          ++at;
          ++rowBytes_;
        }
        continue;
      }
      case State::AfterQuote:
        // Whether a quote closes the cell shows only at the byte after it, which may come in the
        // next piece. For "a""b" the second of the two inner quotes is added to the cell and
        // reading goes back to Quoted, giving a"b.
        if (c == '"') {  // a doubled quote stands for one
          if (!grow("\"")) return;
          state_ = State::Quoted;
        } else if (c == separator || c == '\n') {
          // Set before endRow, which reads it.
          lastQuoted_ = true;
          endCell();
          if (c == '\n') {
            ++line_;
            endRow();
          } else {
            state_ = State::CellStart;
          }
        } else if (c == '\r') {
          state_ = State::AfterQuoteReturn;
        } else {
          fail(line_, kQuoteOutOfPlace);
          return;
        }
        ++at;
        ++rowBytes_;
        continue;
      case State::AfterQuoteReturn:
        if (c != '\n') {
          fail(line_, kQuoteOutOfPlace);
          return;
        }
        lastQuoted_ = true;
        endCell();
        ++line_;
        endRow();
        ++at;
        continue;
    }
  }
}

bool ListCellReader::grow(std::string_view text) {
  // The buffer holds the whole row, so the cell's size is what lies past the last end: with 5
  // bytes and a last end of 3, it is 2. The limits are tested before the append, so the buffer
  // never grows past them.
  const std::size_t cell = cellBytes_.size() - (cellEnds_.empty() ? 0 : cellEnds_.back());
  rowBytes_ += text.size();
  if (cell + text.size() > kMaxCellBytes) {
    const bool quoted = state_ == State::Quoted;
    // An open quote swallows the lines after it, so the line where the cell began is the useful
    // one to name.
    fail(quoted ? cellLine_ : line_,
         "a cell of more than " + std::to_string(kMaxCellBytes) +
             " bytes: " + (quoted ? "is a quote left open?" : "this is not a word list"));
    return false;
  }
  if (rowBytes_ > kMaxLineBytes) {
    fail(rowLine_,
         "a row of more than " + std::to_string(kMaxLineBytes) + " bytes: this is not a word list");
    return false;
  }
  cellBytes_.append(text);
  return true;
}

void ListCellReader::endCell() {
  cellEnds_.push_back(cellBytes_.size());
}

void ListCellReader::endRow() {
  state_ = State::RowStart;
  // A line of nothing (or of a carriage return alone) holds no row.
  if (cellEnds_.size() == 1 && cellBytes_.empty() && !lastQuoted_) {
    cellEnds_.clear();
    return;
  }
  // The views are made only now, as cellBytes_ may move in memory while it grows. Cells "ab" and
  // "c" are stored as "abc" with ends 2 and 3, and cut back at those.
  cells_.clear();
  std::size_t start = 0;
  for (const std::size_t end : cellEnds_) {
    cells_.push_back(std::string_view(cellBytes_).substr(start, end - start));
    start = end;
  }
  ListRow row;
  row.cells = cells_;
  row.line = rowLine_;
  sink_(row);
  // Cleared after the sink has run, because the views point into this buffer.
  cellBytes_.clear();
  cellEnds_.clear();
}

void ListCellReader::fail(int line, std::string what) {
  // The first fault is kept and later ones are ignored.
  if (!fault_) fault_ = ListFault{line, std::move(what)};
}

void appendQuotedCell(std::string_view cell, char separator, bool rowStart, std::string& out) {
  const bool quoted =
      (rowStart && cell.starts_with('#')) || std::any_of(cell.begin(), cell.end(), [&](char c) {
        return c == '"' || c == separator || c == '\r' || c == '\n';
      });
  if (!quoted) {
    out += cell;
    return;
  }
  out += '"';
  // Each turn copies up to and including the next quote, then adds a second one: a"b is written as
  // "a""b". When no quote is left, the rest is copied and the loop ends.
  for (std::size_t at = 0;;) {
    const std::size_t quote = cell.find('"', at);
    out.append(cell.substr(at, quote == std::string_view::npos ? quote : quote + 1 - at));
    if (quote == std::string_view::npos) break;
    out += '"';
    at = quote + 1;
  }
  out += '"';
}

}  // namespace vocabolo

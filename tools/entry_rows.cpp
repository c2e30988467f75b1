/*
 * Turns parsed rows into fixed-length records while collecting faults. The first row goes to
 * takeHeader() if it looks like a header; the others pass cell by cell through convert() into one
 * reused record buffer. Once a fault is counted no further records are kept, though later rows are
 * still checked so that their faults are reported as well. A long list can be split:
 * continuation() hands on the column state, and append() joins the parts, which must be done in
 * file order.
 */
#include "tools/entry_rows.h"

#include <cstdio>
#include <utility>

#include "platform/cp437.h"
#include "platform/cp437_stand_in.h"
#include "store/record_buffer.h"

namespace vocabolo {

namespace {

std::string codePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

bool isPrintableAscii(char c) {
  return c >= 0x20 && c < 0x7F;
}

// Takes in DEL and the range 0x80 to 0x9F as well as the codes below the blank.
bool isControl(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

}  // namespace

// Only a reference to the table is kept, so it must outlive this object.
EntryRows::EntryRows(const FieldTable& table, std::string fileName)
    : table_(table),
      fileName_(std::move(fileName)),
      columns_(tableOrderColumns()),
      record_(table) {}

// All faults are counted but only the first kFaultsKept are stored, so faultCount_ and not the
// list tells whether the rows are good.
void EntryRows::fault(int line, const std::string& what) {
  ++faultCount_;
  if (faults_.size() < kFaultsKept) faults_.push_back({line, what});
}

std::vector<std::string> EntryRows::faults() const {
  std::vector<std::string> lines;
  for (const ListFault& fault : faults_) {
    lines.push_back(fileName_ + ":" + std::to_string(fault.line) + ": " + fault.what);
  }
  return lines;
}

void EntryRows::addFault(const ListFault& fault) {
  this->fault(fault.line, fault.what);
}

EntryRows EntryRows::continuation() const {
  EntryRows later(table_, fileName_);
  later.columns_ = columns_;
  // Carried over so that a part after the first row does not take its own first row for a header.
  later.first_ = first_;
  later.englishColumn_ = englishColumn_;
  return later;
}

void EntryRows::append(EntryRows&& later, int lineOffset) {
  columns_ = std::move(later.columns_);
  first_ = later.first_;
  englishColumn_ = later.englishColumn_;
  rows_ += later.rows_;
  standIns_ += later.standIns_;
  for (ListFault& fault : later.faults_) {
    if (faults_.size() < kFaultsKept)
      faults_.push_back({fault.line + lineOffset, std::move(fault.what)});
  }
  // Records are only kept while no row has been refused.
  if (faultCount_ == 0 && later.faultCount_ == 0) {
    records_.insert(records_.end(), std::make_move_iterator(later.records_.begin()),
                    std::make_move_iterator(later.records_.end()));
  } else {
    // A fault on either side makes the records incomplete, so those kept so far are dropped too.
    records_.clear();
  }
  faultCount_ += later.faultCount_;
}

void EntryRows::takeHeader(const ListRow& row) {
  std::vector<std::string> wrong;
  columns_ = columnsFromHeader(row.cells, wrong);
  for (const std::string& what : wrong) fault(row.line, what);
  englishColumn_ = false;
  // Field 1 is the English word.
  for (int field : columns_.fields) englishColumn_ = englishColumn_ || field == 1;
  // One fault on the header stands for the whole list; with englishColumn_ false, take() does not
  // repeat it for each row.
  if (!englishColumn_) {
    fault(row.line, "no column names the English word, which every entry needs");
  }
}

void EntryRows::take(const ListRow& row) {
  if (first_) {
    first_ = false;
    if (looksLikeHeader(row.cells)) {
      takeHeader(row);
      return;
    }
  }
  // Refused rows are counted too, but not the header.
  ++rows_;
  RecordBuffer& record = record_;
  // The buffer still holds the row before, whose text would otherwise show through where this row
  // has no cell.
  record.clearToBlanks();
  bool whole = true;
  bool hasEnglish = false;
  bool englishRefused = false;  // for a fault of its own
  std::size_t rowStandIns = 0;
  std::string& text = text_;
  std::string& what = what_;
  for (std::size_t c = 0; c < row.cells.size(); ++c) {
    // A lambda, so that the name is only put together when there is a fault to report.
    const auto column = [&] { return "column " + columns_.name(c) + ": "; };
    if (c >= columns_.fields.size()) {
      fault(row.line,
            column() + "more cells than columns (" + std::to_string(columns_.fields.size()) + ")");
      whole = false;
      // The first surplus cell speaks for the rest, and columns_.fields has no entry for them.
      break;
    }
    const int field = columns_.fields[c];
    if (field < 1) continue;  // a wrong name, refused with the header
    std::size_t standIns = 0;
    if (!convert(row.cells[c], text, what, standIns)) {
      fault(row.line, column() + what);
      whole = false;
      englishRefused = englishRefused || field == 1;
      continue;
    }
    const int width = table_.field(field).width;
    // Measured after conversion, in code page bytes: "é" counts as one although UTF-8 needs two,
    // and "È" counts as two because it is written E'.
    if (static_cast<int>(text.size()) > width) {
      fault(row.line, column() + std::to_string(text.size()) + " characters, more than the " +
                          std::to_string(width) + " of the field");
      whole = false;
      englishRefused = englishRefused || field == 1;
      continue;
    }
    if (field == 1) hasEnglish = !text.empty();
    record.putField(field, text);
    rowStandIns += standIns;
  }
  // A cell refused above already has its fault. This catches an empty cell, one of blanks only,
  // and a row too short to reach the column.
  if (!hasEnglish && !englishRefused && englishColumn_) {
    fault(row.line, "column English: the English word is blank");
    whole = false;
  }
  // Tests the count for the whole list, so one bad row also stops good rows after it from being
  // stored.
  if (whole && faultCount_ == 0) {
    records_.push_back(record.bytes());
    standIns_ += rowStandIns;
  }
}

// On false, `out` holds only the part converted before the bad character and must not be used.
bool EntryRows::convert(std::string_view cell, std::string& out, std::string& what,
                        std::size_t& standIns) const {
  out.clear();
  for (std::size_t at = 0; at < cell.size();) {
    // Most of a word list is printable ASCII, which is itself in code page 437.
    std::size_t plain = at;
    while (plain < cell.size() && isPrintableAscii(cell[plain])) ++plain;
    // A whole run is copied at once, and the loop starts again at a byte that needs decoding.
    if (plain > at) {
      out.append(cell.substr(at, plain - at));
      at = plain;
      continue;
    }
    const Utf8Character next = decodeUtf8At(cell, at);
    if (!next.valid) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(cell[at]));
      what = "bad UTF-8 (the byte " + std::string(byte) + " at byte " + std::to_string(at + 1) +
             " of the cell)";
      return false;
    }
    const char32_t c = next.character;
    // Tested before isControl(), which would also catch these two, to give the plainer message.
    if (c == '\n' || c == '\r') {
      what = "a line end inside the cell";
      return false;
    }
    // Must come before the code page lookup, so that a control character is refused whatever the
    // lookup would say of it.
    if (isControl(c)) {
      what = "a control character (" + codePoint(c) + ") inside the cell";
      return false;
    }
    const std::optional<std::uint8_t> code = unicodeToCp437(c);
    if (code) {
      out += static_cast<char>(*code);
    } else if (const std::optional<std::string_view> standIn = cp437StandIn(c)) {
      out += *standIn;
      ++standIns;
    } else {
      what = "the character \"" + std::string(cell.substr(at, next.length)) + "\" (" +
             codePoint(c) + ") has no place in code page 437";
      return false;
    }
    // The length in UTF-8 bytes, not in the characters written: "È" moves on 2 bytes.
    at += next.length;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return true;
}

}  // namespace vocabolo

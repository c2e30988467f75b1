#include "wordlists/entry_rows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/cp437.h"
#include "platform/cp437_stand_in.h"
#include "platform/text_trim.h"
#include "platform/unicode_compose.h"
#include "platform/utf8.h"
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

bool isControl(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// The codes of the characters U+0000 to U+07FF, those that take at most two
// bytes in UTF-8, where the code page holds them and a cell may: -1 for the
// others.
const std::array<std::int16_t, 0x800>& twoByteCodes() {
  static const std::array<std::int16_t, 0x800> codes = [] {
    std::array<std::int16_t, 0x800> table{};
    for (char32_t c = 0; c < 0x800; ++c) {
      const std::optional<std::uint8_t> code = unicodeToCp437(c);
      table[c] = code && !isControl(c) ? std::int16_t{*code} : std::int16_t{-1};
    }
    return table;
  }();
  return codes;
}

// The cell with its accents written apart composed ("citta" and U+0300:
// "città"), when it holds a mark of the Combining Diacritical Marks, whose
// UTF-8 begins with 0xCC or 0xCD, and is UTF-8 throughout; else nothing,
// and a fault of the cell is found where it stands.
std::optional<std::string> composedCell(std::string_view cell) {
  if (cell.find_first_of("\xCC\xCD") == std::string_view::npos) return std::nullopt;
  std::u32string characters;
  for (std::size_t at = 0; at < cell.size();) {
    const Utf8Character next = decodeUtf8At(cell, at);
    if (!next.valid) return std::nullopt;
    characters += next.character;
    at += next.length;
  }
  std::string composed;
  for (const char32_t character : composeAccents(characters)) appendUtf8(composed, character);
  return composed;
}

}  // namespace

EntryRows::EntryRows(const FieldTable& table, std::string fileName, RowLimits limits)
    : table_(table),
      fileName_(std::move(fileName)),
      limits_(limits),
      recordLength_(static_cast<std::size_t>(table.recordLength())),
      columns_(tableOrderColumns()) {
  RecordBuffer blank(table);
  blank.clearToBlanks();
  blankRecord_ = blank.bytes();
}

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

void EntryRows::takeHeader(const ListRow& row) {
  std::vector<std::string> wrong;
  columns_ = columnsFromHeader(row.cells, wrong);
  for (const std::string& what : wrong) fault(row.line, what);
  englishColumn_ = columns_.fills(1);
  if (!englishColumn_) fault(row.line, kNoEnglishColumn);
}

void EntryRows::take(const ListRow& row) {
  if (first_) {
    first_ = false;
    if (mayNameColumns_ && looksLikeHeader(row.cells)) {
      takeHeader(row);
      return;
    }
  }
  if (rows_ == 0) firstRowCells_ = row.cells.size();
  ++rows_;
  // The record is built where it is kept, at the end of the others; a row
  // past the most that are kept, or one after a fault, in a spare one.
  const bool kept = faultCount_ == 0 && records_.size() < limits_.mostRecords * recordLength_;
  char* record = nullptr;
  if (kept) {
    // Room for them all at once: no record moves, and what is not used is
    // never touched, so it takes no memory.
    if (records_.capacity() < limits_.mostRecords * recordLength_) {
      records_.reserve(limits_.mostRecords * recordLength_);
    }
    records_ += blankRecord_;
    record = records_.data() + records_.size() - recordLength_;
  } else {
    spare_ = blankRecord_;
    record = spare_.data();
  }
  std::size_t standIns = 0;
  if (anki_) {
    fillNote(row, record, standIns);
  } else {
    fill(row, record, standIns);
  }
  if (faultCount_ > 0) {
    // Nothing will be stored: the records need not be kept.
    records_.clear();
    pairs_.clear();
    return;
  }
  // An entry is told from another by its English and Italian words, the
  // first two fields, stored side by side.
  const auto pairLength = static_cast<std::size_t>(table_.field(1).width + table_.field(2).width);
  const std::string_view pair(record, pairLength);
  if (limits_.skipRepeated && pairs_.contains(pair)) {
    ++repeated_;
    if (kept) records_.resize(records_.size() - recordLength_);
    return;
  }
  if (!kept) {
    ++overflow_;
    return;
  }
  if (limits_.skipRepeated) pairs_.insert(pair);
  standIns_ += standIns;
}

bool EntryRows::putField(int field, std::string_view text, char* record, std::size_t& standIns,
                         bool& english) {
  std::size_t written = 0;
  if (!convert(text, text_, what_, written) && !convertComposed(text, written)) return false;
  standIns += written;
  const int width = table_.field(field).width;
  if (static_cast<int>(text_.size()) > width) {
    tooLong(text_.size(), width);
    return false;
  }
  if (field == 1) english = !text_.empty();
  // The rest of the field is blank already.
  std::copy(text_.begin(), text_.end(), record + table_.offset(field));
  return true;
}

bool EntryRows::fill(const ListRow& row, char* record, std::size_t& standIns) {
  bool whole = true;
  bool hasEnglish = false;
  bool englishRefused = false;  // for a fault of its own
  for (std::size_t c = 0; c < row.cells.size(); ++c) {
    const auto column = [&] { return "column " + columns_.name(c) + ": "; };
    if (c >= columns_.fields.size()) {
      fault(row.line,
            column() + "more cells than columns (" + std::to_string(columns_.fields.size()) + ")");
      whole = false;
      break;
    }
    const int field = columns_.fields[c];
    if (field < 1) continue;  // a wrong name, refused with the header
    if (!putField(field, row.cells[c], record, standIns, hasEnglish)) {
      fault(row.line, column() + what_);
      whole = false;
      englishRefused = englishRefused || field == 1;
    }
  }
  if (!hasEnglish && !englishRefused && englishColumn_) {
    fault(row.line, "column English: the English word is blank");
    whole = false;
  }
  return whole;
}

bool EntryRows::fillNote(const ListRow& row, char* record, std::size_t& standIns) {
  NoteFault noteFault;
  const std::optional<NoteEntry> entry = anki_->entryOf(row.cells, ankiTexts_, noteFault);
  if (!entry) {
    fault(row.line, "column " + std::to_string(noteFault.column + 1) + ": " + noteFault.what);
    return false;
  }
  bool whole = true;
  bool hasEnglish = false;
  bool englishRefused = false;
  for (int field = 1; field <= kFieldCount; ++field) {
    const auto i = static_cast<std::size_t>(field - 1);
    const std::string_view text = entry->fields[i];
    if (text.empty() && field != 1) continue;
    if (!putField(field, text, record, standIns, hasEnglish)) {
      fault(row.line, "column " + std::to_string(entry->columns[i] + 1) + " (" +
                          std::string(kColumnNames[i]) + "): " + what_);
      whole = false;
      englishRefused = englishRefused || field == 1;
    }
  }
  if (!hasEnglish && !englishRefused) {
    fault(row.line, "column " + std::to_string(entry->columns[0] + 1) +
                        " (English): the English word is blank");
    whole = false;
  }
  return whole;
}

void EntryRows::tooLong(std::size_t size, int width) {
  what_ = std::to_string(size) + " characters, more than the " + std::to_string(width) +
          " of the field";
}

bool EntryRows::convertComposed(std::string_view cell, std::size_t& standIns) {
  std::optional<std::string> composed = composedCell(cell);
  if (!composed) return false;
  composed_ = std::move(*composed);
  standIns = 0;
  return convert(composed_, text_, what_, standIns);
}

bool EntryRows::convert(std::string_view cell, std::string& out, std::string& what,
                        std::size_t& standIns) const {
  // No character takes fewer bytes than its code, or than its stand-in, so
  // the cell's length is room enough; it is written through a pointer and
  // cut to what it holds.
  out.resize(cell.size());
  char* put = out.data();
  for (std::size_t at = 0; at < cell.size();) {
    // Most of a word list is printable ASCII, which is itself in code page 437.
    const char byte = cell[at];
    if (isPrintableAscii(byte)) {
      *put++ = byte;
      ++at;
      continue;
    }
    // Accented letters take two bytes, looked up at once: a lead C2-DF and
    // any byte 80-BF are a character, as decodeUtf8At finds them.
    const auto lead = static_cast<unsigned char>(byte);
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < cell.size()) {
      const auto follower = static_cast<unsigned char>(cell[at + 1]);
      if ((follower & 0xC0) == 0x80) {
        const std::int16_t code = twoByteCodes()[std::size_t(lead & 0x1F) << 6 | (follower & 0x3F)];
        if (code >= 0) {
          *put++ = static_cast<char>(code);
          at += 2;
          continue;
        }
      }
    }
    const Utf8Character next = decodeUtf8At(cell, at);
    if (!next.valid) {
      char text[8];
      std::snprintf(text, sizeof text, "0x%02X", lead);
      what = "bad UTF-8 (the byte " + std::string(text) + " at byte " + std::to_string(at + 1) +
             " of the cell)";
      return false;
    }
    const char32_t c = next.character;
    if (c == '\n' || c == '\r') {
      what = "a line end inside the cell";
      return false;
    }
    if (isControl(c)) {
      what = "a control character (" + codePoint(c) + ") inside the cell";
      return false;
    }
    const std::optional<std::uint8_t> code = unicodeToCp437(c);
    if (code) {
      *put++ = static_cast<char>(*code);
    } else if (const std::optional<std::string_view> standIn = cp437StandIn(c)) {
      put = std::copy(standIn->begin(), standIn->end(), put);
      ++standIns;
    } else {
      what = "the character \"" + std::string(cell.substr(at, next.length)) + "\" (" +
             codePoint(c) + ") has no place in code page 437";
      return false;
    }
    at += next.length;
  }
  out.resize(
      withoutTrailingBlanks({out.data(), static_cast<std::size_t>(put - out.data())}).size());
  return true;
}

}  // namespace vocabolo

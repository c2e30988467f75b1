#include "wordlists/entry_rows.h"

#include <algorithm>
#include <utility>

#include "store/record_buffer.h"
#include "wordlists/entry_text.h"
#include "wordlists/list_columns.h"

namespace vocabolo {

EntryRows::EntryRows(const FieldTable& table, std::string fileName, RowLimits limits)
    : table_(table),
      fileName_(std::move(fileName)),
      limits_(limits),
      recordLength_(static_cast<std::size_t>(table.recordLength())),
      mapper_(std::make_unique<ColumnMap>()) {
  RecordBuffer blank(table);
  blank.clearToBlanks();
  blankRecord_ = blank.bytes();
}

void EntryRows::useAnkiColumns(AnkiColumns columns) {
  auto anki = std::make_unique<AnkiColumns>(std::move(columns));
  anki_ = anki.get();
  mapper_ = std::move(anki);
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

void EntryRows::take(const ListRow& row) {
  if (first_) {
    first_ = false;
    if (mayNameColumns_ && looksLikeHeader(row.cells)) {
      std::vector<std::string> wrong;
      mapper_ = std::make_unique<ColumnMap>(row.cells, wrong);
      for (const std::string& what : wrong) fault(row.line, what);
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
  fill(row, record, standIns);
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

bool EntryRows::fill(const ListRow& row, char* record, std::size_t& standIns) {
  mapper_->map(row.cells, mapped_);
  bool whole = !mapped_.fault;
  const MappedText* english = nullptr;  // the English word's text, if the row has one
  bool blankEnglish = false;
  bool englishRefused = false;  // for a fault of its own
  for (const MappedText& text : mapped_.texts) {
    const bool put = putField(text.field, text.text, record, standIns);
    if (!put) {
      fault(row.line, mapper_->columnOf(text) + ": " + what_);
      whole = false;
    }
    if (text.field != 1) continue;
    english = &text;
    if (put) blankEnglish = text_.empty();
    englishRefused = englishRefused || !put;
  }
  if (mapped_.fault) fault(row.line, *mapped_.fault);
  if (english != nullptr && blankEnglish && !englishRefused) {
    fault(row.line, mapper_->columnOf(*english) + ": the English word is blank");
    whole = false;
  }
  return whole;
}

bool EntryRows::putField(int field, std::string_view text, char* record, std::size_t& standIns) {
  std::size_t written = 0;
  if (!entryTextOf(text, text_, what_, written)) return false;
  const int width = table_.field(field).width;
  if (static_cast<int>(text_.size()) > width) {
    what_ = std::to_string(text_.size()) + " characters, more than the " + std::to_string(width) +
            " of the field";
    if (written > 0) {
      what_ += ": the capitals À È Ì Ò Ù count two each, written as A' E' I' O' U' (" +
               std::to_string(written) + " here)";
    }
    return false;
  }
  standIns += written;
  // The rest of the field is blank already.
  std::copy(text_.begin(), text_.end(), record + table_.offset(field));
  return true;
}

}  // namespace vocabolo

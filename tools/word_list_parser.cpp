#include "tools/word_list_parser.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace vocabolo {

namespace {

// No row of a word list comes near these: nine cells of at most 68
// characters of at most 4 bytes, doubled by quoting. Past them the file is
// something else, or a quote was left open, and memory stays bounded.
constexpr std::size_t kMaxLineBytes = 1 << 20;
constexpr std::size_t kMaxCellBytes = 1 << 16;

void* cappedRealloc(void* block, std::size_t size) {
  return size > kMaxCellBytes ? nullptr : std::realloc(block, size);
}

// No blank is trimmed from a cell: leading blanks are part of a word.
int noBlanks(unsigned char) {
  return 0;
}

std::string_view withoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The quotes in `text`, eight bytes at a step: the cuts of a long list
// count them over all of it before the pieces can be read.
std::size_t quotesIn(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  std::size_t count = 0;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    // A byte of `word` is zero where the text has a quote; the high bit of
    // each byte of `zero` says whether it is, with no carry between bytes.
    word ^= kOnes * static_cast<std::uint8_t>('"');
    const std::uint64_t zero = ~(((word & kLow7) + kLow7) | word | kLow7);
    count += static_cast<std::size_t>(std::popcount(zero));
  }
  for (; at < text.size(); ++at) count += text[at] == '"' ? 1 : 0;
  return count;
}

std::string lowered(std::string_view text) {
  std::string out;
  for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::optional<unsigned char> separatorNamed(std::string_view value) {
  const std::string name = lowered(value);
  if (name == "tab" || name == "\t") return '\t';
  if (name == "comma" || name == ",") return ',';
  if (name == "semicolon" || name == ";") return ';';
  return std::nullopt;
}

}  // namespace

ListLayout readListLayout(std::string_view text, ListFormat format,
                          std::optional<ListFault>& fault) {
  ListLayout layout;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::size_t at = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  int line = 1;
  bool atTop = true;  // where Anki's lines may stand
  std::optional<unsigned char> chosen;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    const std::string_view content = withoutLineEnd(text.substr(at, end - at));
    const std::size_t colon = content.find(':');
    if (atTop && content.starts_with('#') && colon != std::string_view::npos) {
      // A file with Anki's lines is written as Anki writes it.
      layout.quoted = true;
      if (lowered(content.substr(1, colon - 1)) == "separator") {
        const std::string_view value = content.substr(colon + 1);
        chosen = separatorNamed(value);
        if (!chosen && !fault) {
          fault = ListFault{line, "the separator \"" + std::string(value) +
                                      "\" is not one of tab, comma and semicolon"};
        }
      }
    } else if (!content.empty()) {
      break;
    } else {
      atTop = false;
    }
    at = end;
    ++line;
  }
  if (format == ListFormat::Csv) layout.quoted = true;
  layout.separator = chosen.value_or(format == ListFormat::Csv ? ',' : '\t');
  layout.rowsStart = at;
  layout.firstLine = line;
  return layout;
}

std::size_t rowStartAfter(std::string_view text, const ListLayout& layout, std::size_t rowStart,
                          std::size_t from) {
  if (!layout.quoted) {
    const std::size_t end = text.find('\n', from);
    return end == std::string_view::npos ? text.size() : end + 1;
  }
  // Quotes open and close quoted cells (a doubled one closes and opens):
  // a line end after an even number of them since the row began is the
  // row's end.
  bool inside = quotesIn(text.substr(rowStart, from - rowStart)) % 2 != 0;
  for (std::size_t at = from; at < text.size(); ++at) {
    if (text[at] == '"') inside = !inside;
    if (text[at] == '\n' && !inside) return at + 1;
  }
  return text.size();
}

WordListParser::WordListParser(const ListLayout& layout, int firstLine, RowSink sink)
    : layout_(layout), sink_(std::move(sink)), line_(firstLine - 1) {
  if (!layout_.quoted) return;
  if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    fail(firstLine, "out of memory");
    return;
  }
  parserReady_ = true;
  csv_set_delim(&parser_, layout_.separator);
  csv_set_space_func(&parser_, noBlanks);
  csv_set_realloc_func(&parser_, cappedRealloc);
}

WordListParser::~WordListParser() {
  if (parserReady_) csv_free(&parser_);
}

void WordListParser::feed(std::string_view bytes) {
  while (!bytes.empty() && !fault_) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      pending_.append(bytes);
      if (pending_.size() > kMaxLineBytes) {
        fail(line_ + 1, "a line of more than " + std::to_string(kMaxLineBytes) +
                            " bytes: this is not a word list");
      }
      return;
    }
    if (pending_.empty()) {
      takeLine(bytes.substr(0, end + 1));
    } else {
      pending_.append(bytes.substr(0, end + 1));
      std::string line = std::move(pending_);
      pending_.clear();
      takeLine(line);
    }
    bytes.remove_prefix(end + 1);
  }
}

void WordListParser::finish() {
  if (fault_) return;
  if (!pending_.empty()) {
    std::string line = std::move(pending_);
    pending_.clear();
    takeLine(line);
  }
  if (fault_ || !parserReady_) return;
  if (csv_fini(&parser_, onCell, onRowEnd, this) != 0 || csv_error(&parser_) != CSV_SUCCESS) {
    fail(line_, "a quoted cell is not closed before the end of the file");
  }
}

void WordListParser::takeLine(std::string_view line) {
  if (fault_) return;
  ++line_;
  if (layout_.quoted) {
    parseQuotedLine(line);
  } else {
    splitPlainLine(line);
  }
}

void WordListParser::splitPlainLine(std::string_view line) {
  line = withoutLineEnd(line);
  if (line.empty()) return;
  for (;;) {
    const std::size_t end = line.find(static_cast<char>(layout_.separator));
    addCell(line.substr(0, end));
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + 1);
  }
  endRow();
}

void WordListParser::parseQuotedLine(std::string_view line) {
  const std::size_t taken = csv_parse(&parser_, line.data(), line.size(), onCell, onRowEnd, this);
  if (taken == line.size()) return;
  switch (csv_error(&parser_)) {
    case CSV_EPARSE:
      fail(line_,
           "a quote out of place: a cell with quotes must be quoted whole, its quotes "
           "doubled");
      break;
    case CSV_ENOMEM:
    case CSV_ETOOBIG:
      fail(line_, "a cell of more than " + std::to_string(kMaxCellBytes) +
                      " bytes: is a quote left open?");
      break;
    default:
      fail(line_, csv_strerror(csv_error(&parser_)));
  }
}

void WordListParser::onCell(void* cell, std::size_t size, void* self) {
  static_cast<WordListParser*>(self)->addCell(
      std::string_view(static_cast<const char*>(cell), size));
}

void WordListParser::onRowEnd(int, void* self) {
  static_cast<WordListParser*>(self)->endRow();
}

void WordListParser::addCell(std::string_view text) {
  cellBytes_ += text;
  cellEnds_.push_back(cellBytes_.size());
}

void WordListParser::endRow() {
  cells_.clear();
  std::size_t start = 0;
  for (const std::size_t end : cellEnds_) {
    cells_.push_back(std::string_view(cellBytes_).substr(start, end - start));
    start = end;
  }
  ListRow row;
  row.cells = cells_;
  // The row ends on the line being read; the line ends inside its quoted
  // cells tell where it began.
  row.line = line_ - static_cast<int>(std::count(cellBytes_.begin(), cellBytes_.end(), '\n'));
  sink_(row);
  cellBytes_.clear();
  cellEnds_.clear();
}

void WordListParser::fail(int line, std::string what) {
  if (!fault_) fault_ = ListFault{line, std::move(what)};
}

}  // namespace vocabolo

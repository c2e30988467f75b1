#include "wordlists/list_layout.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "wordlists/list_columns.h"

namespace vocabolo {

namespace {

constexpr std::array<std::string_view, kHeaderKeyCount> kKeyNames = {
    "separator",       "html",        "tags",        "columns",     "notetype",   "deck",
    "notetype column", "deck column", "tags column", "guid column", "if matches", "match scope"};

// Rows enough to tell a list's form, and few enough to be read at once.
constexpr int kSampleLines = 20;

std::string_view withoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The rows of a sample as one reading of them gives them.
struct Reading {
  std::vector<std::vector<std::string>> rows;
  bool broken = false;  // the reading found a fault of the file's shape

  bool anyOfSeveralCells() const {
    return std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.size() > 1; });
  }
  bool allOfSeveralCells() const {
    return !rows.empty() &&
           std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row.size() > 1; });
  }
  bool namesColumns() const {
    if (rows.empty() || rows.front().size() < 2) return false;
    std::vector<std::string_view> cells(rows.front().begin(), rows.front().end());
    return looksLikeHeader(cells);
  }
};

Reading readSample(std::string_view sample, bool whole, const ListLayout& layout) {
  Reading reading;
  ListCellReader parser(layout, 1, [&](const ListRow& row) {
    reading.rows.emplace_back(row.cells.begin(), row.cells.end());
  });
  parser.feed(sample);
  // A sample cut short may end inside a quoted cell; that is no fault.
  if (whole) parser.finish();
  reading.broken = parser.fault().has_value();
  return reading;
}

std::optional<ListFormat> formatOfName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string suffix(name.substr(dot));
  for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (suffix == ".csv") return ListFormat::Csv;
  if (suffix == ".tsv" || suffix == ".tab") return ListFormat::Tsv;
  return std::nullopt;
}

// What the first rows say of the format: `clear` when they show it; else
// what they lean to, when the name does not say.
struct FormatGuess {
  std::optional<ListFormat> clear, leaning;
};

FormatGuess formatOfRows(std::string_view sample, bool whole) {
  const Reading tsv = readSample(sample, whole, {false, '\t'});
  const Reading csv = readSample(sample, whole, {true, ','});
  if (tsv.namesColumns()) return {ListFormat::Tsv, {}};
  if (!csv.broken && csv.namesColumns()) return {ListFormat::Csv, {}};
  // A tab has no place in a csv cell; a comma has one in a tsv cell (a
  // phrase's), so commas tell only when every row has one.
  const bool tabs = tsv.anyOfSeveralCells();
  const bool someCommas = !csv.broken && csv.anyOfSeveralCells();
  const bool commas = !csv.broken && csv.allOfSeveralCells();
  if (tabs && !someCommas) return {ListFormat::Tsv, {}};
  if (commas && !tabs) return {ListFormat::Csv, {}};
  if (tabs) return {{}, tsv.allOfSeveralCells() ? std::optional(ListFormat::Tsv) : std::nullopt};
  if (someCommas || csv.broken) return {};
  // One column: the two read it alike, but for quotes.
  const bool quoteFirst = std::any_of(tsv.rows.begin(), tsv.rows.end(), [](const auto& row) {
    return !row.empty() && row.front().starts_with('"');
  });
  return {{}, quoteFirst ? std::nullopt : std::optional(ListFormat::Tsv)};
}

}  // namespace

std::string_view headerKeyName(HeaderKey key) {
  return kKeyNames[static_cast<std::size_t>(key)];
}

bool ListHeader::take(std::string_view line, int number) {
  if (!line.starts_with('#')) return false;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string key = matchedName(line.substr(1, colon - 1));
  for (std::size_t k = 0; k < kKeyNames.size(); ++k) {
    if (key != kKeyNames[k]) continue;
    values[k] = Value{std::string(line.substr(colon + 1)), number};
    ++lines;
    return true;
  }
  return false;
}

std::optional<unsigned char> separatorNamed(std::string_view value) {
  // Anki keeps the first character and the letters and digits that follow
  // it: a header line that a spreadsheet saved as a row has separators
  // after the name.
  std::size_t end = value.empty() ? 0 : 1;
  while (end < value.size() && std::isalnum(static_cast<unsigned char>(value[end]))) ++end;
  const std::string_view kept = value.substr(0, end);
  const std::string name = matchedName(kept);
  struct Named {
    std::string_view name;
    unsigned char separator;
  };
  constexpr Named kSeparators[] = {{"comma", ','}, {"semicolon", ';'}, {"tab", '\t'},
                                   {"space", ' '}, {"pipe", '|'},      {"colon", ':'}};
  for (const Named& named : kSeparators) {
    if (name == named.name || (kept.size() == 1 && kept[0] == static_cast<char>(named.separator))) {
      return named.separator;
    }
  }
  return std::nullopt;
}

ListStart readListStart(std::string_view top, bool whole, std::optional<ListFormat> format,
                        std::string_view name, std::optional<ListFault>& fault) {
  ListStart start;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::size_t at = top.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  int line = 1;
  while (at < top.size()) {
    std::size_t end = top.find('\n', at);
    if (end == std::string_view::npos && !whole) break;  // a line not yet whole is a row's
    end = end == std::string_view::npos ? top.size() : end + 1;
    if (!start.header.take(withoutLineEnd(top.substr(at, end - at)), line)) break;
    at = end;
    ++line;
  }
  start.rowsStart = at;
  start.firstLine = line;
  const std::string_view rows = top.substr(at);

  // Old Macs ended lines with a carriage return alone.
  if (rows.find('\n') == std::string_view::npos && rows.find('\r') != std::string_view::npos &&
      rows.find('\r') + 1 < rows.size()) {
    fault = ListFault{line,
                      "the lines of this list end in a carriage return (CR) alone, as on old "
                      "Macs: save it with line feeds (LF or CR LF) at the ends of its lines"};
    return start;
  }

  // Anki reads a file with its header lines quoted, and with no row of
  // column names.
  if (start.header.any()) {
    start.layout.quoted = true;
    start.mayNameColumns = false;
  }
  if (const auto& separator = start.header[HeaderKey::Separator]) {
    if (const auto named = separatorNamed(separator->text)) {
      start.layout.separator = *named;
      return start;
    }
    fault = ListFault{separator->line, "the separator \"" + separator->text +
                                           "\" is not one of tab, comma, semicolon, space, pipe "
                                           "and colon"};
    return start;
  }

  if (!format) {
    // The first lines, the last only when it is whole.
    std::size_t end = 0;
    for (int n = 0; n < kSampleLines && end < rows.size(); ++n) {
      const std::size_t next = rows.find('\n', end);
      if (next == std::string_view::npos) {
        if (whole || n == 0) end = rows.size();
        break;
      }
      end = next + 1;
    }
    const bool sampleWhole = whole && end == rows.size();
    const FormatGuess guess = formatOfRows(rows.substr(0, end), sampleWhole);
    format = guess.clear;
    if (!format) format = formatOfName(name);
    if (!format) format = guess.leaning;
    if (!format) {
      fault = ListFault{line,
                        "cannot tell whether the list is tab-separated or comma-separated: say "
                        "which with --format=tsv or --format=csv"};
      return start;
    }
  }
  if (*format == ListFormat::Csv) {
    start.layout.quoted = true;
    start.layout.separator = ',';
  }
  return start;
}

}  // namespace vocabolo

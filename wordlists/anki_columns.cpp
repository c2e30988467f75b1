/*
 * Works out from a list's header lines what each column holds, then turns the cells of each row
 * into the fields of an entry. fromHeader is the first step: it collects faults and notices
 * instead of stopping at them, and the object it returns serves map for row after row. The GUID,
 * note type, deck and tags columns are kept as numbers from 1, with 0 for none, while front and
 * back are optional indexes from 0. map reuses its member buffers, so one object must not map two
 * rows at once. The other methods word the column layout for messages.
 */
#include "wordlists/anki_columns.h"

#include <utility>

#include "platform/text_trim.h"
#include "wordlists/html_text.h"
#include "wordlists/list_columns.h"

namespace vocabolo {

namespace {

// At most four characters are taken, so the number stays below 10000 and cannot overflow. "0007"
// gives 7; "0", "-1" and an empty value give nothing.
std::optional<std::size_t> columnNumber(std::string_view value) {
  value = trimBlanksAndTabs(value);
  if (value.empty() || value.size() > 4) return std::nullopt;
  std::size_t number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  if (number == 0) return std::nullopt;
  return number;
}

// The labels of a "#columns:" line: cells between separators, quoted as
// the rows may be.
std::vector<std::string> labelsOf(std::string_view value, unsigned char separator) {
  // Starts with one empty label and adds one at each separator outside quotes, so an empty value
  // still gives one label. With a comma as separator, "a ""b"",c",Back gives two labels: a "b",c
  // and Back.
  std::vector<std::string> labels(1);
  bool quoted = false;
  for (std::size_t at = 0; at < value.size(); ++at) {
    const char c = value[at];
    if (quoted) {
      // A doubled quote stands for one quote, and the second is skipped so that it does not close
      // the label.
      if (c == '"' && at + 1 < value.size() && value[at + 1] == '"') {
        labels.back() += '"';
        ++at;
      } else if (c == '"') {
        quoted = false;
      } else {
        labels.back() += c;
      }
    } else if (c == '"' && labels.back().empty()) {
      // A quote opens quoting only while the label is still empty; further on it is an ordinary
      // character.
      quoted = true;
    } else if (static_cast<unsigned char>(c) == separator) {
      labels.emplace_back();
    } else {
      labels.back() += c;
    }
  }
  return labels;
}

}  // namespace

AnkiColumns AnkiColumns::fromHeader(const ListHeader& header, unsigned char separator,
                                    std::vector<ListFault>& faults) {
  AnkiColumns columns;
  const auto fault = [&](HeaderKey key, const ListHeader::Value& value, const std::string& what) {
    faults.push_back(
        {value.line, "#" + std::string(headerKeyName(key)) + ": \"" + value.text + "\" " + what});
  };
  if (const auto& html = header[HeaderKey::Html]) {
    const std::string value = matchedName(html->text);
    if (value == "true" || value == "false") {
      columns.html_ = value == "true";
    } else {
      fault(HeaderKey::Html, *html, "is neither true nor false");
    }
  }
  // These four numbers must be set before the labels are read below, since isMeta compares against
  // them.
  for (const auto& [key, column] : {std::pair{HeaderKey::GuidColumn, &columns.guidColumn_},
                                    std::pair{HeaderKey::NotetypeColumn, &columns.noteTypeColumn_},
                                    std::pair{HeaderKey::DeckColumn, &columns.deckColumn_},
                                    std::pair{HeaderKey::TagsColumn, &columns.tagsColumn_}}) {
    const auto& value = header[key];
    if (!value) continue;
    const std::optional<std::size_t> number = columnNumber(value->text);
    if (number) {
      *column = *number;
    } else {
      fault(key, *value, "is not the number of a column");
    }
  }
  if (const auto& tags = header[HeaderKey::Tags]; tags && !trimBlanksAndTabs(tags->text).empty()) {
    columns.unheeded_.push_back("#tags: the notes' tags are not kept; an entry has none.");
  }
  // Only these two values are reported; any other is passed over without a notice.
  if (const auto& matches = header[HeaderKey::IfMatches]) {
    const std::string value = matchedName(matches->text);
    if (value == "update current" || value == "keep current") {
      columns.unheeded_.push_back(
          "#if matches: " + std::string(trimBlanksAndTabs(matches->text)) +
          ": vocabolo-import changes no entry that is there already; it adds every row, or "
          "with --skip-existing leaves out those whose English and Italian words are there.");
    }
  }
  if (const auto& scope = header[HeaderKey::MatchScope];
      scope && !trimBlanksAndTabs(scope->text).empty()) {
    columns.unheeded_.push_back("#match scope: " + std::string(trimBlanksAndTabs(scope->text)) +
                                ": an entry matches by its English and Italian words alone.");
  }
  if (const auto& labels = header[HeaderKey::Columns]) {
    const std::vector<std::string> names = labelsOf(labels->text, separator);
    for (std::size_t c = 0; c < names.size(); ++c) {
      // A column set aside by its number stays so even if its label says Front or Back.
      if (columns.isMeta(c)) continue;
      // The label must match exactly, capital included, and the first of two equal labels wins.
      if (names[c] == "Front" && !columns.frontColumn_) columns.frontColumn_ = c;
      if (names[c] == "Back" && !columns.backColumn_) columns.backColumn_ = c;
    }
  }
  return columns;
}

bool AnkiColumns::isMeta(std::size_t column) const {
  // Index 2 is compared as column 3. The shifted number is at least 1, so a column left at 0
  // matches nothing.
  const std::size_t number = column + 1;
  return number == guidColumn_ || number == noteTypeColumn_ || number == deckColumn_ ||
         number == tagsColumn_;
}

std::string AnkiColumns::metaNames() const {
  std::vector<std::string_view> names;
  if (guidColumn_ != 0) names.push_back("GUID");
  if (noteTypeColumn_ != 0) names.push_back("note type");
  if (deckColumn_ != 0) names.push_back("deck");
  if (tagsColumn_ != 0) names.push_back("tags");
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last name is joined by "and", the earlier ones by commas: "GUID, deck and tags".
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

void AnkiColumns::map(std::span<const std::string_view> cells, MappedRow& row) {
  row.clear();
  // Sized once before any view is taken, because growing it later could move the strings and leave
  // earlier views dangling.
  texts_.resize(cells.size());
  const auto text = [&](std::size_t c) -> std::string_view {
    // A row may be shorter than the header promises; a cell past its end reads as empty.
    if (c >= cells.size()) return "";
    if (!html_) return cells[c];
    texts_[c] = htmlToText(cells[c]);
    return texts_[c];
  };
  note_.clear();
  if (frontColumn_) note_.push_back({text(*frontColumn_), *frontColumn_});
  if (backColumn_) {
    // With no front column an empty text takes the first place, so that the back still comes
    // second. It carries the back's column index, having none of its own.
    if (!frontColumn_) note_.push_back({"", *backColumn_});
    note_.push_back({text(*backColumn_), *backColumn_});
  }
  for (std::size_t c = 0; c < cells.size(); ++c) {
    // The other columns follow in file order. An optional without a value equals no index, so an
    // absent front or back excludes nothing.
    if (isMeta(c) || c == frontColumn_ || c == backColumn_) continue;
    note_.push_back({text(c), c});
  }
  NoteFault fault;
  std::optional<NoteEntry> entry = entryOfNote(note_, !html_, fault);
  if (!entry) {
    row.fault = "column " + std::to_string(fault.column + 1) + ": " + fault.what;
    return;
  }
  entry_ = std::move(*entry);
  // Fields count from 1 and the arrays from 0, so field 1 reads index 0. Empty fields are handed
  // on too.
  for (int field = 1; field <= kFieldCount; ++field) {
    const auto i = static_cast<std::size_t>(field - 1);
    row.texts.push_back({field, entry_.fields[i], entry_.columns[i]});
  }
}

std::string AnkiColumns::columnOf(const MappedText& text) const {
  return "column " + std::to_string(text.column + 1) + " (" +
         std::string(kColumnNames[static_cast<std::size_t>(text.field - 1)]) + ")";
}

std::string AnkiColumns::mapping(std::size_t count) const {
  std::vector<std::string> parts;
  const auto column = [](std::size_t c) { return "column " + std::to_string(c + 1) + " → "; };
  std::vector<std::size_t> order;
  if (frontColumn_) order.push_back(*frontColumn_);
  if (backColumn_) order.push_back(*backColumn_);
  for (std::size_t c = 0; c < count; ++c) {
    if (!isMeta(c) && c != frontColumn_ && c != backColumn_) order.push_back(c);
  }
  // With four columns, Front second, Back third and tags fourth, the order is 1, 2, 0: column 2 is
  // named English, column 3 Italian, column 1 more lines, and the tags column is left out.
  for (std::size_t k = 0; k < order.size(); ++k) {
    parts.push_back(column(order[k]) + (k == 0   ? "English"
                                        : k == 1 ? "Italian and the lines below it by their labels"
                                                 : "more lines by their labels"));
  }
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? ", " : "") + parts[i];
  const std::string meta = metaNames();
  if (!meta.empty()) {
    // The plural is read off the joined text: a comma or " and " appears only between two names,
    // as no single name contains either.
    const bool several =
        meta.find(',') != std::string::npos || meta.find(" and ") != std::string::npos;
    text += "; " + meta + (several ? " columns" : " column") + " left out";
  }
  return text;
}

}  // namespace vocabolo

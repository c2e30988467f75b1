/*
 * Turns the header lines of an Anki text file into a plan for its columns, and then reads rows by
 * that plan. fromHeader builds the plan once: the HTML flag and the meta columns come first, the
 * labels last, because judging the labels needs to know which columns are meta. After that entryOf
 * and mapping only read the plan, and both branch on whether named_ holds any fields: if so,
 * columns are taken by name, otherwise as the fields of a note. Meta column numbers count from 1
 * with 0 for none, while the column indexes passed around count from 0.
 */
#include "wordlists/anki_columns.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/text_trim.h"
#include "wordlists/html_text.h"

namespace vocabolo {

namespace {

std::string lowered(std::string_view text) {
  std::string out;
  // std::tolower is undefined for negative values other than EOF, and a char above 127 may be
  // negative, hence the cast first.
  for (const char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Takes one to four digits with blanks around them, so the number cannot overflow: " 12 " gives
// 12, while "", "+3", "12a" and "10000" give nothing. Zero is refused too, since 0 in the column
// fields means that there is no such column.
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
  // Starting with one empty label keeps labels.back() valid from the first character. An empty
  // value therefore gives one empty label, and a separator at the end gives an empty last one.
  std::vector<std::string> labels(1);
  bool quoted = false;
  for (std::size_t at = 0; at < value.size(); ++at) {
    const char c = value[at];
    if (quoted) {
      // A doubled quote inside quotes stands for one quote, and the second is skipped so that it
      // does not close the label: "a ""b""" becomes a "b".
      if (c == '"' && at + 1 < value.size() && value[at + 1] == '"') {
        labels.back() += '"';
        ++at;
      } else if (c == '"') {
        quoted = false;
      } else {
        labels.back() += c;
      }
    } else if (c == '"' && labels.back().empty()) {
      // A quote opens a quoted label only while the label is still empty; in a"b it is an ordinary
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
  // A wrong value is noted with the line it stands on and leaves its member at the default.
  // Reading goes on, so one pass gathers the faults of all the header lines.
  const auto fault = [&](HeaderKey key, const ListHeader::Value& value, const std::string& what) {
    faults.push_back(
        {value.line, "#" + std::string(headerKeyName(key)) + ": \"" + value.text + "\" " + what});
  };
  if (const auto& html = header[HeaderKey::Html]) {
    const std::string value = lowered(trimBlanksAndTabs(html->text));
    if (value == "true" || value == "false") {
      columns.html_ = value == "true";
    } else {
      fault(HeaderKey::Html, *html, "is neither true nor false");
    }
  }
  // These members must be set before the labels are looked at below, because isMeta compares
  // against them.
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
  if (const auto& matches = header[HeaderKey::IfMatches]) {
    const std::string value = lowered(trimBlanksAndTabs(matches->text));
    // Only these two values get a remark; any other is passed over here.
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
    columns.labels_ = labelsOf(labels->text, separator);
    std::vector<std::string_view> cells;
    for (std::size_t c = 0; c < columns.labels_.size(); ++c) {
      // The labels of meta columns are kept out of the test, so that they cannot sway whether the
      // rest reads as vocabolo's own header. The cells are views into labels_, which must not
      // change while they are in use.
      if (!columns.isMeta(c)) cells.push_back(columns.labels_[c]);
    }
    if (looksLikeHeader(cells)) {
      std::vector<std::string> wrong;
      // Here all labels go in, meta ones included, so that an index into named_ stays the column's
      // index in a row.
      std::vector<std::string_view> all(columns.labels_.begin(), columns.labels_.end());
      columns.nameColumns(all, wrong);
      for (const std::string& what : wrong) faults.push_back({labels->line, what});
    } else {
      for (std::size_t c = 0; c < columns.labels_.size(); ++c) {
        if (columns.isMeta(c)) continue;
        // The match is exact in case, and the first column with the label wins; a second "Front"
        // is treated as one more ordinary column.
        if (columns.labels_[c] == "Front" && !columns.frontColumn_) columns.frontColumn_ = c;
        if (columns.labels_[c] == "Back" && !columns.backColumn_) columns.backColumn_ = c;
      }
    }
  }
  return columns;
}

bool AnkiColumns::isMeta(std::size_t column) const {
  // The number is at least 1, so a member left at 0 matches no column. With "#guid column:1",
  // column 0 is meta.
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
    // The last name is joined with " and ", those between with a comma: GUID, deck and tags come
    // out as "GUID, deck and tags".
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

void AnkiColumns::nameColumns(std::span<const std::string_view> cells,
                              std::vector<std::string>& faults) {
  named_ = columnsFromHeader(cells, faults, [this](std::size_t c) { return isMeta(c); });
  if (!named_.fills(1)) faults.push_back(kNoEnglishColumn);
}

std::optional<NoteEntry> AnkiColumns::entryOf(std::span<const std::string_view> cells,
                                              std::vector<std::string>& scratch,
                                              NoteFault& fault) const {
  // Sized before any text is made: growing the vector later could move its strings and leave the
  // views that text() returned dangling. Each column has its own string, so one conversion does
  // not overwrite another within the row.
  scratch.resize(cells.size());
  const auto text = [&](std::size_t c) -> std::string_view {
    if (!html_) return cells[c];
    scratch[c] = htmlToText(cells[c]);
    return scratch[c];
  };
  if (!named_.fields.empty()) {
    NoteEntry entry;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c >= named_.fields.size()) {
        // Empty cells past the last label are let through; one with text is a fault. With three
        // labels, a fourth cell "x" gives a fault at column 3.
        if (cells[c].empty()) continue;
        fault = {c, "more cells than columns (" + std::to_string(named_.fields.size()) + ")"};
        return std::nullopt;
      }
      const int field = named_.fields[c];
      if (field < 1) continue;  // a meta column, or a wrong name refused with the labels
      entry.fields[static_cast<std::size_t>(field - 1)] = text(c);
      entry.columns[static_cast<std::size_t>(field - 1)] = c;
    }
    return entry;
  }
  std::vector<NoteField> note;
  // A column that the row is too short to have is added as empty text, so that Front and Back keep
  // their places.
  const auto add = [&](std::size_t c) { note.push_back({c < cells.size() ? text(c) : "", c}); };
  if (frontColumn_) add(*frontColumn_);
  if (backColumn_) {
    // Back has to be the second field, so when no label names Front an empty one takes the first
    // place.
    if (!frontColumn_) note.push_back({"", *backColumn_});
    add(*backColumn_);
  }
  for (std::size_t c = 0; c < cells.size(); ++c) {
    // An unset optional equals no index, so without Front and Back labels the columns simply
    // follow file order. With GUID at 0, Front at 3, Back at 4 and six cells, the order is 3, 4,
    // 1, 2, 5.
    if (isMeta(c) || c == frontColumn_ || c == backColumn_) continue;
    add(c);
  }
  return entryOfNote(note, !html_, fault);
}

std::string AnkiColumns::mapping(std::size_t count) const {
  std::vector<std::string> parts;
  const auto column = [](std::size_t c) { return "column " + std::to_string(c + 1) + " → "; };
  if (!named_.fields.empty()) {
    for (std::size_t c = 0; c < named_.fields.size() && c < count; ++c) {
      const int field = named_.fields[c];
      if (field > 0) parts.push_back(column(c) + std::string(kColumnNames[std::size_t(field - 1)]));
    }
  } else {
    std::vector<std::size_t> order;
    if (frontColumn_) order.push_back(*frontColumn_);
    if (backColumn_) order.push_back(*backColumn_);
    for (std::size_t c = 0; c < count; ++c) {
      if (!isMeta(c) && c != frontColumn_ && c != backColumn_) order.push_back(c);
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
      parts.push_back(column(order[k]) + (k == 0 ? "English"
                                          : k == 1
                                              ? "Italian and the lines below it by their labels"
                                              : "more lines by their labels"));
    }
  }
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? ", " : "") + parts[i];
  const std::string meta = metaNames();
  if (!meta.empty()) {
    // Tells one name from several by the joiners that metaNames puts between them. This holds as
    // long as no single name contains a comma or " and ".
    const bool several =
        meta.find(',') != std::string::npos || meta.find(" and ") != std::string::npos;
    text += "; " + meta + (several ? " columns" : " column") + " left out";
  }
  return text;
}

}  // namespace vocabolo

// Anki, as far as the word lists meet it, modelled from its own code
// (rslib/src/import_export/text/csv/{import,export}.rs, text.rs): a file for
// Anki imported into a collection of notes, and the collection's notes
// written out again as "Notes in Plain Text", with HTML or without.
#pragma once

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace vocabolo::testing::anki {

// A note of a collection: its GUID, note type, deck, fields and tags.
struct Note {
  std::string guid, noteType, deck;
  std::vector<std::string> fields;
  std::string tags;
};

// The rows of a tab-separated file as Anki's CSV reader reads them: lines
// that begin with '#' are comments, cells may be quoted, quotes doubled.
inline std::vector<std::vector<std::string>> readRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '#') {
      at = text.find('\n', at);
      at = at == std::string::npos ? text.size() : at + 1;
      continue;
    }
    std::vector<std::string> row(1);
    bool quoted = false;
    for (; at < text.size(); ++at) {
      const char c = text[at];
      if (quoted) {
        if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
          row.back() += '"';
          ++at;
        } else if (c == '"') {
          quoted = false;
        } else {
          row.back() += c;
        }
      } else if (c == '"' && row.back().empty()) {
        quoted = true;
      } else if (c == '\t') {
        row.emplace_back();
      } else if (c == '\n') {
        ++at;
        break;
      } else if (c != '\r') {
        row.back() += c;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The value of the header line "#key:" of a file; empty when it has none.
inline std::string headerValue(const std::string& file, const std::string& key) {
  const std::string line = "#" + key + ":";
  for (std::size_t at = 0; at < file.size() && file[at] == '#';) {
    const std::size_t end = std::min(file.find('\n', at), file.size());
    if (file.compare(at, line.size(), line) == 0) {
      return file.substr(at + line.size(), end - at - line.size());
    }
    at = end + 1;
  }
  return "";
}

// The tags of a note as Anki keeps them: each once, in the order first met.
inline std::string tagSet(const std::string& tags) {
  std::vector<std::string> kept;
  std::size_t at = 0;
  while (at < tags.size()) {
    const std::size_t end = std::min(tags.find(' ', at), tags.size());
    const std::string tag = tags.substr(at, end - at);
    if (!tag.empty() && std::find(kept.begin(), kept.end(), tag) == kept.end()) {
      kept.push_back(tag);
    }
    at = end + 1;
  }
  std::string joined;
  for (const std::string& tag : kept) joined += (joined.empty() ? "" : " ") + tag;
  return joined;
}

// The notes of vocabolo's file for Anki (GUID, note type, deck, Front and
// Back columns, and the tags of its "#tags:" line), HTML kept as it
// stands, as #html:true has it.
inline std::vector<Note> imported(const std::string& file) {
  std::vector<Note> notes;
  const std::string tags = tagSet(headerValue(file, "tags"));
  for (const std::vector<std::string>& row : readRows(file)) {
    notes.push_back({row.at(0), row.at(1), row.at(2), {row.at(3), row.at(4)}, tags});
  }
  return notes;
}

// The notes of a collection after it imports `file` again: a note whose
// GUID the file holds takes the file's fields, keeps its own tags (the
// file has no tags column, which would take their place) and gains the
// file's "#tags:" ones (ForeignNote::into_native in
// rslib/src/import_export/text/import.rs); the file's other notes are added.
inline std::vector<Note> reimported(std::vector<Note> collection, const std::string& file) {
  for (Note& incoming : imported(file)) {
    const auto same = std::find_if(collection.begin(), collection.end(),
                                   [&](const Note& note) { return note.guid == incoming.guid; });
    if (same == collection.end()) {
      collection.push_back(std::move(incoming));
      continue;
    }
    same->fields = incoming.fields;
    same->tags = tagSet(same->tags + " " + incoming.tags);
  }
  return collection;
}

// Anki's html_to_text_line, without the media file names: line breaks and
// <div> as blanks, sound and type references dropped, tags stripped,
// entities decoded, the ends trimmed.
inline std::string textLine(std::string html) {
  html = std::regex_replace(html, std::regex("<br\\s*/?>|<div>|\\n", std::regex::icase), " ");
  html = std::regex_replace(html, std::regex("\\[\\[type:[^\\]]+\\]\\]"), "");
  html = std::regex_replace(html, std::regex("\\[sound:[^\\]]+\\]"), "");
  html = std::regex_replace(html,
                            std::regex("<!--[\\s\\S]*?-->|<style[\\s\\S]*?>[\\s\\S]*?</style>|"
                                       "<script[\\s\\S]*?>[\\s\\S]*?</script>|<[\\s\\S]*?>",
                                       std::regex::icase),
                            "");
  for (const auto& [entity, character] : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}, {"&amp;", "&"}}) {
    for (std::size_t at; (at = html.find(entity)) != std::string::npos;) {
      html.replace(at, entity.size(), character);
    }
  }
  const std::size_t first = html.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return html.substr(first, html.find_last_not_of(" \t\r\n") - first + 1);
}

// A cell as Anki's CSV writer writes it: quoted where it holds the tab, a
// quote, a line end or '#', its quotes doubled.
inline std::string cell(const std::string& text) {
  if (text.find_first_of("\t\"\r\n#") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The notes written as "Notes in Plain Text" with every box ticked (GUID,
// note type, deck, tags) and HTML or not; the fields padded to `fieldColumns`,
// the widest note type of the collection.
inline std::string exported(const std::vector<Note>& notes, bool html,
                            std::size_t fieldColumns = 2) {
  std::string out = std::string("#separator:tab\n#html:") + (html ? "true" : "false") +
                    "\n#guid column:1\n#notetype column:2\n#deck column:3\n#tags column:" +
                    std::to_string(4 + fieldColumns) + "\n";
  for (const Note& note : notes) {
    out += cell(note.guid) + "\t" + cell(note.noteType) + "\t" + cell(note.deck);
    for (std::size_t i = 0; i < fieldColumns; ++i) {
      const std::string field = i < note.fields.size() ? note.fields[i] : "";
      out += "\t" + cell(html ? field : textLine(field));
    }
    out += "\t" + cell(note.tags) + "\n";
  }
  return out;
}

}  // namespace vocabolo::testing::anki

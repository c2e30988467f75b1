#include "wordlists/anki_note.h"

#include <vector>

#include "wordlists/list_columns.h"

namespace vocabolo {

namespace {

constexpr int kFirstLabelled = 3;  // Sounds like
constexpr int kFirstPhrase = 4;    // English phrase 1

std::string labelOf(int field) {
  return std::string(kColumnNames[static_cast<std::size_t>(field - 1)]) + ":";
}

// A piece of a line: the text that a label (field 3-9) stands before, or
// none (field 0).
struct Piece {
  int field = 0;
  std::string_view text;
};

// The lines of `text`, each taken whole: a label only at its start.
void piecesOfLine(std::string_view line, std::vector<Piece>& pieces) {
  if (const std::optional<LabelAt> label = labelAtStart(line)) {
    pieces.push_back({label->field, line.substr(label->length)});
  } else {
    pieces.push_back({0, line});
  }
}

// A line that Anki joined from several: cut before every label that the
// start of the line or a blank stands before, that blank being the one
// Anki put for the line end. False (with `fault`) when the labels stand
// out of order or twice.
bool piecesOfJoinedLine(std::string_view line, std::vector<Piece>& pieces, std::string& fault) {
  int field = 0;
  std::size_t textStart = 0;
  int lastField = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (at > 0 && line[at - 1] != ' ') continue;
    const std::optional<LabelAt> label = labelAtStart(line.substr(at));
    if (!label) continue;
    if (label->field <= lastField) {
      fault = "\"" + labelOf(label->field) + "\" stands " +
              (label->field == lastField ? "twice" : "after \"" + labelOf(lastField) + "\"") +
              ", so where its lines were joined is not sure (is a label part of the text?); "
              "export the notes from Anki with HTML to bring them back whole";
      return false;
    }
    // The blank before the label is Anki's, unless the label before took it.
    const std::size_t textEnd = at > textStart ? at - 1 : textStart;
    pieces.push_back({field, line.substr(textStart, textEnd - textStart)});
    field = label->field;
    lastField = field;
    textStart = at + label->length;
    at = textStart - 1;
  }
  pieces.push_back({field, line.substr(std::min(textStart, line.size()))});
  return true;
}

}  // namespace

std::string ankiBackText(const ListCells& fields) {
  std::string back = fields[1];
  for (int field = kFirstLabelled; field <= kFieldCount; ++field) {
    const std::string& text = fields[static_cast<std::size_t>(field - 1)];
    if (text.empty()) continue;
    back += '\n';
    back += labelOf(field);
    back += ' ';
    back += text;
  }
  return back;
}

std::optional<LabelAt> labelAtStart(std::string_view text) {
  for (int field = kFirstLabelled; field <= kFieldCount; ++field) {
    const std::string label = labelOf(field);
    if (!text.starts_with(label)) continue;
    const std::size_t length = label.size() + (text.substr(label.size()).starts_with(' ') ? 1 : 0);
    return LabelAt{field, length};
  }
  return std::nullopt;
}

std::optional<NoteEntry> entryOfNote(std::span<const NoteField> note, bool joined,
                                     NoteFault& fault) {
  NoteEntry entry;
  if (note.empty()) return entry;
  entry.fields[0] = note[0].text;
  entry.columns[0] = note[0].column;
  std::array<bool, kFieldCount + 1> given{};
  struct Loose {
    std::string_view text;
    std::size_t column;
  };
  std::vector<Loose> loose;
  std::vector<Piece> pieces;
  for (std::size_t k = 1; k < note.size(); ++k) {
    const std::size_t column = note[k].column;
    std::string_view rest = note[k].text;
    for (bool firstLine = true;; firstLine = false) {
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      pieces.clear();
      if (joined) {
        std::string what;
        if (!piecesOfJoinedLine(line, pieces, what)) {
          fault = {column, what};
          return std::nullopt;
        }
      } else {
        piecesOfLine(line, pieces);
      }
      for (std::size_t p = 0; p < pieces.size(); ++p) {
        const Piece& piece = pieces[p];
        if (piece.field != 0) {
          if (given[static_cast<std::size_t>(piece.field)]) {
            fault = {column, "\"" + labelOf(piece.field) + "\" stands twice in the note"};
            return std::nullopt;
          }
          given[static_cast<std::size_t>(piece.field)] = true;
          entry.fields[static_cast<std::size_t>(piece.field - 1)] = piece.text;
          entry.columns[static_cast<std::size_t>(piece.field - 1)] = column;
        } else if (k == 1 && firstLine && p == 0) {
          // Back's first line, before any label: the Italian word.
          entry.fields[1] = piece.text;
          entry.columns[1] = column;
        } else if (!piece.text.empty()) {
          loose.push_back({piece.text, column});
        }
      }
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  }
  int field = kFirstPhrase;
  for (const Loose& line : loose) {
    while (field <= kFieldCount && given[static_cast<std::size_t>(field)]) ++field;
    if (field > kFieldCount) {
      fault = {line.column, "the line \"" + std::string(line.text) +
                                "\" has no label, and no phrase line is left for it"};
      return std::nullopt;
    }
    given[static_cast<std::size_t>(field)] = true;
    entry.fields[static_cast<std::size_t>(field - 1)] = line.text;
    entry.columns[static_cast<std::size_t>(field - 1)] = line.column;
  }
  return entry;
}

}  // namespace vocabolo

// An entry as the two fields of an Anki note, and back.
//
// Front is the English word. Back is the Italian word on its first line,
// then each of the other fields that is not empty on a line of its own,
// after its label, the field's column name and a colon:
//
//     caffè
//     Sounds like: kahf-FEH
//     English phrase 1: A coffee, please.
//
// A note read back gives its fields again by these rules:
// - Front is the English word; Back's first line is the Italian word, unless
//   it begins with a label (the Italian word is then empty);
// - every other line of Back, and every line of the note's further fields,
//   goes by its label: "Sounds like: KAT" to Sounds like; a label counts
//   only as written here, in these capitals and with the colon, and one
//   blank after the colon belongs to it;
// - the lines without a label fill the phrase lines that are still empty,
//   English phrase 1 first and Sounds like 2 last, in the note's order;
// - empty lines are passed over.
// When Anki writes the notes without HTML, each field comes as one line, the
// lines joined by blanks: a label then counts where a blank or the start of
// the line stands before it, and the labels of a line must come in the order
// above, each once. A label twice, or out of that order (a label's words in
// the text itself), leaves the note's fields unknown, and the note is
// refused rather than guessed.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/field_table.h"
#include "wordlists/list_writer.h"

namespace vocabolo {

// Back, as text, of an entry's fields in UTF-8: its lines separated by '\n'.
std::string ankiBackText(const ListCells& fields);

// The field (3-9) whose label `text` begins with, and the label's length;
// nothing when it begins with none.
struct LabelAt {
  int field = 0;
  std::size_t length = 0;
};
std::optional<LabelAt> labelAtStart(std::string_view text);

// A field of a note as it was read: its text, lines separated by '\n', and
// the column of the file it stands in (from 0).
struct NoteField {
  std::string_view text;
  std::size_t column = 0;
};

// The entry's fields, and the column each came from (from 0; for an empty
// field, whatever).
struct NoteEntry {
  ListCells fields;
  std::array<std::size_t, kFieldCount> columns{};
};

struct NoteFault {
  std::size_t column = 0;  // from 0
  std::string what;
};

// The entry of a note whose fields are `note` (Front first); `joined` when
// the notes were written without HTML. Nothing, with `fault`, when the note
// cannot be read so.
std::optional<NoteEntry> entryOfNote(std::span<const NoteField> note, bool joined,
                                     NoteFault& fault);

}  // namespace vocabolo

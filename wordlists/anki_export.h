// The list for Anki: a file that a collection as Anki makes it imports into
// cards as it stands, with nothing to set in Anki's import dialog.
//
// Its header lines tell Anki the layout (tab-separated, fields in HTML, the
// GUID, note type and deck columns) and the tag every note gets; then one
// row a note:
//
//     GUID  note type  deck  Front  Back
//
// where Front is the English word and Back the rest of the entry (see
// anki_note.h), both in HTML. The GUID (anki_guid.h) makes a later import
// of the same entry update its note. The tag is a global one, not a column:
// on an update Anki sets a note's tags to its tags column, which would take
// away the tags the user gave it there, but adds the global tags to the ones
// the note has. The note type is one that every new
// collection has, with the fields Front and Back, and cards both ways. A
// cell that holds a tab, a quote or a line end is quoted, its quotes
// doubled; no row begins with '#', which Anki would take for a comment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "wordlists/list_writer.h"

namespace vocabolo {

struct AnkiTarget {
  std::string deck = "Vocabolo";
  std::string noteType = "Basic (and reversed card)";
};

// Every note's tag: the cards that came from vocabolo, for Anki's searches.
inline constexpr std::string_view kAnkiTag = "vocabolo";

// Why `name` cannot be the deck's name, in a sentence that follows the name;
// nothing when it can. Anki creates a deck that the deck column names, but
// only under a name that its own rules leave as it is: not empty, no control
// character or quote, no blank at either end of a part between "::", the
// separator of a deck within a deck, and not a number, which it takes for a
// deck's id.
std::optional<std::string> deckNameRefusal(std::string_view name);

// The same for the note type's name (Anki takes a number for a note type's
// id, as the user may mean it): not empty, no control character.
std::optional<std::string> noteTypeNameRefusal(std::string_view name);

// The header lines.
std::string ankiHeader();

// The row of the entry in record `record` with the fields `cells` (UTF-8).
void appendAnkiRow(const AnkiTarget& target, int record, const ListCells& cells, std::string& out);

}  // namespace vocabolo

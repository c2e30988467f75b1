// vocabolo's own note type for Anki packages, "Vocabolo": the nine fields
// of an entry under their column names, in their order (English, the sort
// field, first), and two cards that ask for the answer to be typed, as the
// quiz does:
//
//   "English → Italian"  front: English and {{type:Italian}}
//                        back:  English, the comparison, Sounds like and
//                               the phrases
//   "Italian → English"  the same the other way round
//
// with a stylesheet of its own. Both fronts show English or Italian, one of
// which every entry has, so Anki never finds a card of it empty.
//
// Its id is fixed: Anki matches a package's note types to its own by id, so
// each later package updates the note type it made the first time, when
// its modification time (kNoteTypeModified) is newer than the one the
// collection has; a user's own changes there are newer, and stay, until
// vocabolo changes the note type and kNoteTypeModified with it.
//
// The templates also suit Mnemosyne's import of Anki packages
// (libmnemosyne/renderers/anki_renderer.py): each {{type:...}} stands on a
// line of its own, which Mnemosyne drops up to the line's last "}}"; the
// back's question part ends at "<hr id=answer>", where Mnemosyne cuts it;
// and since Mnemosyne shows no comparison, the back also holds the answer
// word, hidden where Anki's cards are shown (their body has the class card1
// or card2, which Mnemosyne's has not).
#pragma once

#include <cstdint>
#include <string>

namespace vocabolo {

inline constexpr std::int64_t kVocaboloNoteTypeId = 1104537600000;  // 2005-01-01 in ms
inline constexpr std::int64_t kNoteTypeModified = 1735689600;       // 2025-01-01 in s
inline constexpr int kVocaboloCardCount = 2;

// The note type as the JSON of a schema-11 collection's "models" object
// (the note type under its id), its default deck `deckId`.
std::string vocaboloNoteTypeJson(std::int64_t deckId);

}  // namespace vocabolo

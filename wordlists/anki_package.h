// The Anki package (.apkg) in its legacy form, which Anki 2.1.50 and later
// import, as do Mnemosyne and the other programs that read Anki's decks: a
// zip of collection.anki2, an Anki collection of schema 11
// (anki_collection.h), and "media", the JSON map of the media files (none).
//
// Each entry is a note of vocabolo's note type (anki_note_type.h) with its
// nine fields as HTML (card_html.h), the tag vocabolo, and its two cards,
// new, in the deck named (made within the decks its name holds, with "::"
// between them, as Anki makes them). A note's GUID is the text export's
// GUID for the same entry and deck (anki_guid.h) with "vp" for its prefix:
// the same entry, one note per note type, so that a collection that took
// the text export gets new notes of its own type from the package instead
// of notes whose type would clash with the one it has. A later package
// updates the notes that Anki has from an earlier one: it matches them by
// GUID, and takes their fields when the package's modification time is
// newer, which the time the package is made (its stamp) is.
//
// The ids are stable too where a reader matches by them: Mnemosyne takes
// an Anki card's id for its own card's, so a card's id comes from the same
// hash as the GUID, in a range of times before Anki was written (1987 to
// 2004 in milliseconds), where no card that Anki made can stand; a clash
// between two entries moves the later record's card on. A note's id, which
// Anki shows as the time it was added, is the stamp's, plus its place.
// Decks have ids from their names; the deck named "Default", in any case,
// is Anki's own deck 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wordlists/list_writer.h"

namespace vocabolo {

class AnkiPackage {
 public:
  // `stamp`: the time the package is made, in seconds since 1970.
  AnkiPackage(std::string deck, std::int64_t stamp);

  // The entry in record `record`, with the fields `cells` (UTF-8); its
  // cards are introduced in the order the entries are added.
  void add(int record, const ListCells& cells);

  // The package's bytes. Throws std::runtime_error when SQLite or the zip
  // library fails.
  std::string finish();

  // The GUID of the entry's note.
  static std::string guidOf(const std::string& deck, int record, const std::string& english);

 private:
  struct Entry {
    int record = 0;
    ListCells cells;
  };

  std::string deck_;
  std::int64_t stamp_;
  std::vector<Entry> entries_;
};

}  // namespace vocabolo

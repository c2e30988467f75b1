/*
 * Builds an Anki package in memory: a zip of a collection database and an empty media list.
 * Entries are gathered by add, and finish turns them all at once into one note and two cards each,
 * in a deck whose enclosing decks are written too. Deck ids, card ids and GUIDs come from the hash
 * in anki_guid.h, so the same deck, record and English word lead to the same values in a later
 * package. Note ids come from the time stamp and the entry's position instead, and so differ
 * between packages.
 */
#include "wordlists/anki_package.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "platform/ascii_case.h"
#include "wordlists/anki_checksum.h"
#include "wordlists/anki_collection.h"
#include "wordlists/anki_export.h"
#include "wordlists/anki_guid.h"
#include "wordlists/anki_note_type.h"
#include "wordlists/card_html.h"
#include "wordlists/json_text.h"
#include "wordlists/zip_archive.h"

namespace vocabolo {

namespace {

// Card and deck ids: kIdBase + 2 * slot (+ 1 for the second card), a slot
// below 2^38, so every id lies in [2^39, 2^40) ms, 1987 to 2004.
constexpr std::uint64_t kIdBase = std::uint64_t{1} << 39;
// Doubling a slot below 2^38 adds less than 2^39 to kIdBase, which keeps the sum below 2^40 and
// even, leaving the odd number after it for the second card.
constexpr std::uint64_t kSlots = std::uint64_t{1} << 38;
constexpr std::int64_t kDefaultDeckId = 1;

// The name is compared without regard to case because deck 1 is there already: "default" must lead
// to it and not to a hashed id.
std::int64_t deckIdOf(std::string_view name) {
  if (sameIgnoringCase(name, "default")) return kDefaultDeckId;
  // Record 0 is no entry's: the deck's hash is not a note's.
  return static_cast<std::int64_t>(kIdBase + 2 * (ankiGuidHash(name, 0, "") % kSlots));
}

// The deck and the decks its name lies within, outermost first: "A", "A::B".
std::vector<std::string> deckPath(const std::string& deck) {
  std::vector<std::string> path;
  // Searching on from at + 2 steps over the separator just found: "A::B::C" gives "A", then
  // "A::B", and the whole name is added after the loop.
  for (std::size_t at = deck.find("::"); at != std::string::npos; at = deck.find("::", at + 2)) {
    path.push_back(deck.substr(0, at));
  }
  path.push_back(deck);
  return path;
}

// One member of the decks object, without a comma; "conf":1 ties the deck to the options that
// deckOptionsJson writes under id 1.
std::string deckJson(std::int64_t id, const std::string& name, std::int64_t stamp) {
  return "\"" + std::to_string(id) + "\":{\"id\":" + std::to_string(id) +
         ",\"mod\":" + std::to_string(stamp) + ",\"name\":" + jsonString(name) +
         ",\"usn\":0,\"lrnToday\":[0,0],\"revToday\":[0,0],\"newToday\":[0,0],"
         "\"timeToday\":[0,0],\"collapsed\":false,\"browserCollapsed\":false,\"desc\":\"\","
         "\"dyn\":0,\"conf\":1,\"extendNew\":0,\"extendRev\":0}";
}

// Anki's own deck 1 and deck options 1, which every collection has and its
// own packages carry, and the decks of the path.
std::string decksJson(const std::vector<std::string>& path, std::int64_t stamp) {
  std::string json = "{";
  bool hasDefault = false;
  for (const std::string& name : path) {
    // A path such as "Default::Travel" brings deck 1 itself; adding it again below would give the
    // object the key "1" twice.
    hasDefault = hasDefault || deckIdOf(name) == kDefaultDeckId;
    json += deckJson(deckIdOf(name), name, stamp) + ",";
  }
  if (!hasDefault) json += deckJson(kDefaultDeckId, "Default", stamp) + ",";
  // Every deck above left a comma behind it, and at least one was written, so the last character
  // is a comma that the closing brace replaces.
  json.back() = '}';
  return json;
}

std::string deckOptionsJson(std::int64_t stamp) {
  return "{\"1\":{\"id\":1,\"mod\":" + std::to_string(stamp) +
         ",\"name\":\"Default\",\"usn\":0,\"maxTaken\":60,\"autoplay\":true,\"timer\":0,"
         "\"replayq\":true,\"dyn\":false,"
         "\"new\":{\"bury\":false,\"delays\":[1.0,10.0],\"initialFactor\":2500,"
         "\"ints\":[1,4,0],\"order\":1,\"perDay\":20},"
         "\"rev\":{\"bury\":false,\"ease4\":1.3,\"ivlFct\":1.0,\"maxIvl\":36500,"
         "\"perDay\":200,\"hardFactor\":1.2},"
         "\"lapse\":{\"delays\":[10.0],\"leechAction\":1,\"leechFails\":8,\"minInt\":1,"
         "\"mult\":0.0}}}";
}

// The notes' cards are numbered from 1 in finish, so with 5 notes nextPos is 6, the first number
// not taken.
std::string configJson(std::int64_t deckId, std::size_t notes) {
  const std::string deck = std::to_string(deckId);
  return "{\"activeDecks\":[" + deck + "],\"curDeck\":" + deck +
         ",\"newSpread\":0,\"collapseTime\":1200,\"timeLim\":0,\"estTimes\":true,"
         "\"dueCounts\":true,\"curModel\":" +
         std::to_string(kVocaboloNoteTypeId) + ",\"nextPos\":" + std::to_string(notes + 1) +
         ",\"sortType\":\"noteFld\",\"sortBackwards\":false,\"addToCur\":true,"
         "\"dayLearnFirst\":false,\"schedVer\":2}";
}

// Each entry's slot, in record order: its hash's, or the next one free.
std::vector<std::uint64_t> cardSlots(const std::string& deck, const auto& entries) {
  // Sorting indices rather than entries lets slots[i] still belong to entries[i], while clashes
  // are settled by record number, whatever order the entries were added in.
  std::vector<std::size_t> byRecord(entries.size());
  std::iota(byRecord.begin(), byRecord.end(), std::size_t{0});
  std::sort(byRecord.begin(), byRecord.end(),
            [&](std::size_t a, std::size_t b) { return entries[a].record < entries[b].record; });
  std::vector<std::uint64_t> slots(entries.size());
  std::unordered_set<std::uint64_t> taken;
  for (const std::size_t i : byRecord) {
    // When two hashes fall on slot 7, the lower record keeps 7 and the other gets 8 if that is
    // free; the last slot wraps round to 0.
    std::uint64_t slot = ankiGuidHash(deck, entries[i].record, entries[i].cells[0]) % kSlots;
    while (!taken.insert(slot).second) slot = (slot + 1) % kSlots;
    slots[i] = slot;
  }
  return slots;
}

std::string noteFields(const ListCells& cells) {
  std::string fields;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Anki keeps a note's fields in one string with 0x1F between them; empty cells keep their
    // separator, so that later fields stay in place.
    if (i > 0) fields += '\x1f';
    fields += ankiFieldHtml(cells[i]);
  }
  return fields;
}

}  // namespace

AnkiPackage::AnkiPackage(std::string deck, std::int64_t stamp)
    : deck_(std::move(deck)), stamp_(stamp) {}

void AnkiPackage::add(int record, const ListCells& cells) {
  entries_.push_back({record, cells});
}

std::string AnkiPackage::guidOf(const std::string& deck, int record, const std::string& english) {
  // The same eleven digits as in the text list's GUID, with "vp" in place of "vb", so a note from
  // a package and one from the list never share a GUID.
  return "vp" + ankiGuid(deck, record, english).substr(2);
}

std::string AnkiPackage::finish() {
  const std::int64_t deckId = deckIdOf(deck_);
  AnkiCollection collection;
  collection.setCol({stamp_, stamp_ * 1000, configJson(deckId, entries_.size()),
                     vocaboloNoteTypeJson(deckId), decksJson(deckPath(deck_), stamp_),
                     deckOptionsJson(stamp_), "{" + jsonString(kAnkiTag) + ":0}"});
  const std::vector<std::uint64_t> slots = cardSlots(deck_, entries_);
  const std::string tags = " " + std::string(kAnkiTag) + " ";
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    // Milliseconds plus the position: stamp 1000 gives 1000000, 1000001 and so on, unique within
    // the package.
    const auto noteId = stamp_ * 1000 + static_cast<std::int64_t>(i);
    collection.addNote({noteId, guidOf(deck_, entry.record, entry.cells[0]), kVocaboloNoteTypeId,
                        stamp_, tags, noteFields(entry.cells), entry.cells[0],
                        ankiFieldChecksum(entry.cells[0])});
    for (int ord = 0; ord < kVocaboloCardCount; ++ord) {
      const auto cardId = static_cast<std::int64_t>(kIdBase + 2 * slots[i]) + ord;
      collection.addCard({cardId, noteId, deckId, ord, stamp_, static_cast<std::int64_t>(i) + 1});
    }
  }
  return zipArchive({{"collection.anki2", collection.fileBytes()}, {"media", "{}"}}, stamp_);
}

}  // namespace vocabolo

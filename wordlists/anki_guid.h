// The GUID that names an entry's note in Anki, so that a later export of the
// same entry updates its note instead of adding a second one.
//
// It is made of the deck's name, the entry's record number and its English
// word: a 64-bit FNV-1a hash of the three, its bits mixed, written as 11
// letters and digits after the prefix "vb". An entry keeps its record number
// while it lives, whatever else is added, changed or deleted, and a Change
// that keeps the English word keeps it too; a Change of the English word
// moves the entry to a new record, and so to a new note. Two entries never
// share a record, so equal English words have GUIDs of their own, and the
// same entry has another GUID in another deck.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vocabolo {

// The hash the GUID writes out.
std::uint64_t ankiGuidHash(std::string_view deck, int record, std::string_view english);

// "vb" and 11 characters of [0-9A-Za-z].
std::string ankiGuid(std::string_view deck, int record, std::string_view english);

}  // namespace vocabolo

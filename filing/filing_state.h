// The filing program's shared values. A restart assigns a fresh struct, so
// every value is back to its initial one by construction.
#pragma once

#include <array>
#include <string>

#include "store/field_table.h"

namespace vocabolo {

// What the entry on the screen is to the commands (FilingState::recordMode).
enum class RecordMode {
  New,      // "": no entry fetched; editRecord adds a new one
  Fetched,  // "YES": after Get; editRecord changes the entry fetched
  Search,   // "S": the search shows entries; showRecord returns to it
};

// Which not-found message Get and Search end with.
enum class LookupState { First = 1, Later = 2 };

struct FilingState {
  std::string dateText;
  RecordMode recordMode = RecordMode::New;
  int matchNumber = 0;
  LookupState lookupState = LookupState::First;
  // The texts of the entry on the screen, index 1-9 (0 unused).
  std::array<std::string, kFieldCount + 1> fieldValues{};
  // The key of the entry last shown, compared with the new key on Change.
  std::string fetchedKey;
};

}  // namespace vocabolo

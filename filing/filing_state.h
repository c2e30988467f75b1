// The filing program's shared values. A restart assigns a fresh struct, so
// every value is back to its initial one by construction.
#pragma once

#include <array>
#include <string>

#include "store/field_table.h"

namespace vocabolo {

inline constexpr const char* kModeNew = "";      // no entry fetched
inline constexpr const char* kModeFetched = "YES";  // after Get: editRecord changes the entry
inline constexpr const char* kModeSearch = "S";  // showRecord returns to the search

// Which not-found message Get and Search end with.
enum class LookupState { First = 1, Later = 2 };

struct FilingState {
  std::string dateText;
  std::string recordMode = kModeNew;
  int matchNumber = 0;
  LookupState lookupState = LookupState::First;
  // The texts of the entry on the screen, index 1-9 (0 unused).
  std::array<std::string, kFieldCount + 1> fieldValues{};
  // The key of the entry last shown, compared with the new key on Change.
  std::string fetchedKey;
};

}  // namespace vocabolo

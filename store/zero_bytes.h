// Zero bytes: what a read past a file's end gives, and all that a deleted
// entry's record holds, so a record of them holds no entry.
#pragma once

#include <string_view>

namespace vocabolo {

inline bool allZero(std::string_view bytes) {
  return bytes.find_first_not_of('\0') == std::string_view::npos;
}

}  // namespace vocabolo

/*
 * Builds the two-character text of an extended key and reads a function key's number back from it.
 */
#include "console/keys.h"

#include <cstdint>

namespace vocabolo {

std::string extendedKey(int scanCode) {
  std::string key(1, '\0');
  key += static_cast<char>(scanCode);
  return key;
}

int functionKeyOf(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return 0;
  // Without the unsigned cast, F11's 133 would read as -123 where char is signed.
  const int scanCode = static_cast<std::uint8_t>(key[1]);
  if (scanCode >= scan::kF1 && scanCode <= scan::kF10) return scanCode - scan::kF1 + 1;
  if (scanCode == scan::kF11) return 11;
  if (scanCode == scan::kF12) return 12;
  return 0;
}

}  // namespace vocabolo

#include "console/printer_setting.h"

#include <cstdlib>

namespace vocabolo {

std::string_view settingValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if ((x >= 'a' && x <= 'z' ? x - 32 : x) != (y >= 'a' && y <= 'z' ? y - 32 : y)) return false;
  }
  return true;
}

std::string settingRefusal(const char* name, std::string_view value, std::string_view what,
                           std::string_view accepted) {
  std::string shown(value);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return std::string(name) + "=\"" + shown + "\" is not a " + std::string(what) + ": use " +
         std::string(accepted);
}

}  // namespace vocabolo

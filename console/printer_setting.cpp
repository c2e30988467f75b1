/*
 * Reads settings from the environment, an unset variable and an empty one giving the same empty
 * text, and words the refusal of a bad value.
 */
#include "console/printer_setting.h"

#include <cstdlib>

namespace vocabolo {

std::string_view settingValue(const char* name) {
  const char* value = std::getenv(name);
  // The view points into the environment itself, so it must not outlive a change to that variable.
  return value == nullptr ? std::string_view() : std::string_view(value);
}

std::string settingRefusal(const char* name, std::string_view value, std::string_view what,
                           std::string_view accepted) {
  std::string shown(value);
  for (char& c : shown) {
    // Without the cast, a signed char would make bytes from 128 up negative (0xC3 is -61) and turn
    // UTF-8 letters into "?".
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return std::string(name) + "=\"" + shown + "\" is not a " + std::string(what) + ": use " +
         std::string(accepted);
}

}  // namespace vocabolo

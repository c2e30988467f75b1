#include "platform/cp437_stand_in.h"

namespace vocabolo {

std::optional<std::string_view> cp437StandIn(char32_t character) {
  switch (character) {
    case U'\u00C0':  // À
      return "A'";
    case U'\u00C8':  // È
      return "E'";
    case U'\u00CC':  // Ì
      return "I'";
    case U'\u00D2':  // Ò
      return "O'";
    case U'\u00D9':  // Ù
      return "U'";
    default:
      return std::nullopt;
  }
}

}  // namespace vocabolo

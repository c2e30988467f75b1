/*
 * Both lookups scan the same small table, so a pair added there is known in both directions.
 */
#include "platform/cp437_stand_in.h"

#include <utility>

namespace vocabolo {

namespace {

constexpr std::pair<char32_t, std::string_view> kStandIns[] = {
    {U'\u00C0', "A'"},  // À
    {U'\u00C8', "E'"},  // È
    {U'\u00CC', "I'"},  // Ì
    {U'\u00D2', "O'"},  // Ò
    {U'\u00D9', "U'"},  // Ù
};

}  // namespace

std::optional<std::string_view> cp437StandIn(char32_t character) {
  for (const auto& [lacking, standIn] : kStandIns) {
    if (lacking == character) return standIn;
  }
  return std::nullopt;
}

bool isCp437StandIn(std::string_view text) {
  for (const auto& [lacking, standIn] : kStandIns) {
    if (standIn == text) return true;
  }
  return false;
}

}  // namespace vocabolo

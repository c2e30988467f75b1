/*
 * Copies text byte by byte into HTML, putting an entity where a character would be read as markup.
 * Both public functions run the same loop, and a flag alone decides whether Anki's markers are
 * escaped too. Bytes that match no rule pass unchanged, so other multibyte characters stay whole.
 */
#include "wordlists/card_html.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/ascii_case.h"

namespace vocabolo {

namespace {

// What may follow a '[' that begins one of Anki's markers.
constexpr std::array<std::string_view, 10> kMarkersAfterBracket = {
    "sound:", "latex]", "/latex]", "$]", "/$]", "$$]", "/$$]", "[type:", "anki:", "/anki:"};

// `rest` starts after the '[': for "[Sound:a" it is "Sound:a", which matches "sound:".
bool beginsAnkiMarker(std::string_view rest) {
  for (const std::string_view marker : kMarkersAfterBracket) {
    if (startsIgnoringCase(rest, marker)) return true;
  }
  return false;
}

// The characters written as entities everywhere.
constexpr std::pair<char, std::string_view> kEntities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};

std::optional<std::string_view> entityOf(char c) {
  for (const auto& [character, entity] : kEntities) {
    if (c == character) return entity;
  }
  return std::nullopt;
}

void appendEscaped(std::string_view text, bool ankiMarkers, std::string& html) {
  constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
  for (std::size_t at = 0; at < text.size(); ++at) {
    // At the last character this is an empty view, not an error, since substr accepts a start
    // equal to the size.
    const std::string_view rest = text.substr(at + 1);
    if (const std::optional<std::string_view> entity = entityOf(text[at])) {
      html += *entity;
    } else if (ankiMarkers && text[at] == '[' && beginsAnkiMarker(rest)) {
      html += "&#91;";
    } else if (ankiMarkers && text[at] == '{' && rest.starts_with('{')) {
      // Of "{{{" the first two are replaced and the last, with none after it, stays.
      html += "&#123;";
    } else if (text.substr(at).starts_with(kNoBreakSpace)) {
      html += "&nbsp;";
      // Steps over the character's second byte.
      ++at;
    } else {
      html += text[at];
    }
  }
}

}  // namespace

std::string cardHtml(std::string_view text) {
  std::string html;
  html.reserve(text.size() + text.size() / 8);
  appendEscaped(text, false, html);
  return html;
}

std::string ankiFieldHtml(std::string_view text) {
  std::string html;
  html.reserve(text.size() + text.size() / 8);
  appendEscaped(text, true, html);
  return html;
}

}  // namespace vocabolo

#include "wordlists/card_html.h"

#include <array>
#include <cctype>

namespace vocabolo {

namespace {

// What may follow a '[' that begins one of Anki's markers.
constexpr std::array<std::string_view, 10> kMarkersAfterBracket = {
    "sound:", "latex]", "/latex]", "$]", "/$]", "$$]", "/$$]", "[type:", "anki:", "/anki:"};

bool startsWithFolded(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool beginsAnkiMarker(std::string_view rest) {
  for (const std::string_view marker : kMarkersAfterBracket) {
    if (startsWithFolded(rest, marker)) return true;
  }
  return false;
}

void appendEscaped(std::string_view text, bool ankiMarkers, std::string& html) {
  constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '[':
        html += ankiMarkers && beginsAnkiMarker(text.substr(at + 1)) ? "&#91;" : "[";
        break;
      case '{':
        html += ankiMarkers && text.substr(at + 1).starts_with('{') ? "&#123;" : "{";
        break;
      default:
        if (text.substr(at).starts_with(kNoBreakSpace)) {
          html += "&nbsp;";
          ++at;
        } else {
          html += c;
        }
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

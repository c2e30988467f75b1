/*
 * Recognises the header lines of a list and keeps their values. ListHeader::take is given the top
 * lines one at a time and files each value under its key's place in kKeyNames, and separatorNamed
 * turns the text of a separator value into a character.
 */
#include "wordlists/list_header.h"

#include <cctype>

#include "platform/text_trim.h"

namespace vocabolo {

namespace {

// In the order of HeaderKey, whose values index this table and ListHeader::values alike; in lower
// case, as take compares lowered keys.
constexpr std::array<std::string_view, kHeaderKeyCount> kKeyNames = {
    "separator",       "html",        "tags",        "columns",     "notetype",   "deck",
    "notetype column", "deck column", "tags column", "guid column", "if matches", "match scope"};

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string_view headerKeyName(HeaderKey key) {
  return kKeyNames[static_cast<std::size_t>(key)];
}

bool ListHeader::take(std::string_view line, int number) {
  if (!line.starts_with('#')) return false;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  // The line begins with '#', so colon is at least 1 and the length cannot wrap. "#:x" gives an
  // empty key, which matches none.
  const std::string key = lowered(trimBlanksAndTabs(line.substr(1, colon - 1)));
  for (std::size_t k = 0; k < kKeyNames.size(); ++k) {
    if (key != kKeyNames[k]) continue;
    // A repeated key overwrites the earlier value, yet lines counts both.
    values[k] = Value{std::string(line.substr(colon + 1)), number};
    ++lines;
    return true;
  }
  return false;
}

std::optional<unsigned char> separatorNamed(std::string_view value) {
  // Anki keeps the first character and the letters and digits that follow
  // it: a header line that a spreadsheet saved as a row has separators
  // after the name.
  std::size_t end = value.empty() ? 0 : 1;
  while (end < value.size() && std::isalnum(static_cast<unsigned char>(value[end]))) ++end;
  const std::string_view kept = value.substr(0, end);
  const std::string name = lowered(trimBlanksAndTabs(kept));
  struct Named {
    std::string_view name;
    unsigned char separator;
  };
  constexpr Named kSeparators[] = {{"comma", ','}, {"semicolon", ';'}, {"tab", '\t'},
                                   {"space", ' '}, {"pipe", '|'},      {"colon", ':'}};
  for (const Named& named : kSeparators) {
    // The single character is compared before trimming, because a blank or a tab given as the
    // separator itself is trimmed to nothing in name.
    if (name == named.name || (kept.size() == 1 && kept[0] == static_cast<char>(named.separator))) {
      return named.separator;
    }
  }
  return std::nullopt;
}

}  // namespace vocabolo

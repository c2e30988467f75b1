#include "wordlists/anki_export.h"

#include <algorithm>

#include "platform/utf8.h"
#include "wordlists/anki_guid.h"
#include "wordlists/anki_note.h"
#include "wordlists/html_text.h"
#include "wordlists/list_cells.h"

namespace vocabolo {

namespace {

bool isControl(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// The characters that Rust's str::trim, and so Anki, takes for blanks.
bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The characters of `name`; nothing when it is not UTF-8.
std::optional<std::u32string> charactersOf(std::string_view name) {
  std::u32string characters;
  for (std::size_t at = 0; at < name.size();) {
    const Utf8Character next = decodeUtf8At(name, at);
    if (!next.valid) return std::nullopt;
    characters += next.character;
    at += next.length;
  }
  return characters;
}

// When this returns nothing, `characters` is set, which is what lets deckNameRefusal dereference
// it without a test of its own.
std::optional<std::string> commonRefusal(std::string_view name,
                                         std::optional<std::u32string>& characters) {
  if (name.empty()) return "is empty";
  characters = charactersOf(name);
  if (!characters) return "is not UTF-8";
  if (std::any_of(characters->begin(), characters->end(), isControl)) {
    return "holds a control character";
  }
  return std::nullopt;
}

// One leading sign is allowed: "12" and "-12" are numbers, "-" and "12a" are not.
bool isNumber(std::string_view name) {
  if (name.starts_with('+') || name.starts_with('-')) name.remove_prefix(1);
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A cell of the row, quoted where it holds a tab, a quote or a line end.
void appendCell(std::string_view cell, std::string& out) {
  appendQuotedCell(cell, '\t', false, out);
}

}  // namespace

std::optional<std::string> deckNameRefusal(std::string_view name) {
  std::optional<std::u32string> characters;
  if (auto why = commonRefusal(name, characters)) return why;
  if (characters->find(U'"') != std::u32string::npos) {
    return "holds a quote, which Anki leaves out of deck names";
  }
  if (isNumber(name)) return "is a number, which Anki takes for the id of a deck";
  const std::u32string_view all = *characters;
  for (std::size_t start = 0;;) {
    const std::size_t end = all.find(U"::", start);
    // For the last part `end` is npos, and substr cuts the huge count down to what is left. "A::B"
    // gives "A", then "B" from index 3; "A::" gives an empty last part and is refused.
    const std::u32string_view part = all.substr(start, end - start);
    if (part.empty() || isWhiteSpace(part.front()) || isWhiteSpace(part.back())) {
      return "has a part between \"::\" that is empty or begins or ends with a blank, "
             "which Anki would change";
    }
    if (end == std::u32string_view::npos) break;
    start = end + 2;
  }
  // Anki composes accents written apart (NFC); the deck would then be
  // another than the one the rows name.
  if (std::any_of(all.begin(), all.end(), [](char32_t c) { return c >= 0x0300 && c <= 0x036F; })) {
    return "holds an accent written apart from its letter, which Anki would change";
  }
  return std::nullopt;
}

std::optional<std::string> noteTypeNameRefusal(std::string_view name) {
  std::optional<std::u32string> characters;
  return commonRefusal(name, characters);
}

std::string ankiHeader() {
  return "#separator:tab\n"
         "#html:true\n"
         "#guid column:1\n"
         "#notetype column:2\n"
         "#deck column:3\n"
         "#tags:" +
         std::string(kAnkiTag) + "\n";
}

void appendAnkiRow(const AnkiTarget& target, int record, const ListCells& cells, std::string& out) {
  // The GUID is of letters and digits only: the row never begins with '#'.
  out += ankiGuid(target.deck, record, cells[0]);
  out += '\t';
  appendCell(target.noteType, out);
  out += '\t';
  appendCell(target.deck, out);
  out += '\t';
  appendCell(textToHtml(cells[0]), out);
  out += '\t';
  appendCell(textToHtml(ankiBackText(cells)), out);
  out += '\n';
}

}  // namespace vocabolo

/*
 * Turns one entry's cells into a line of HTML cells, reordered, with its filled phrases gathered
 * into the last.
 */
#include "wordlists/mnemosyne_export.h"

#include "wordlists/card_html.h"
#include "wordlists/list_columns.h"

namespace vocabolo {

namespace {

// Counted from 1: field 4 is cells[3].
constexpr int kFirstPhrase = 4;  // English phrase 1

// A word the row cannot leave empty.
std::string requiredWord(const std::string& text) {
  return text.empty() ? "&nbsp;" : cardHtml(text);
}

}  // namespace

void appendMnemosyneRow(const ListCells& cells, std::string& out) {
  out += requiredWord(cells[1]);
  out += '\t';
  out += cardHtml(cells[2]);
  out += '\t';
  out += requiredWord(cells[0]);
  // The first filled phrase opens the fourth cell with a tab, later ones follow a line break; with
  // none, the row ends after three cells.
  bool firstLine = true;
  for (int field = kFirstPhrase; field <= kFieldCount; ++field) {
    const std::string& text = cells[static_cast<std::size_t>(field - 1)];
    if (text.empty()) continue;
    out += firstLine ? "\t" : "<br>";
    firstLine = false;
    out += kColumnNames[static_cast<std::size_t>(field - 1)];
    out += ": ";
    out += cardHtml(text);
  }
  out += '\n';
}

}  // namespace vocabolo

// The list for Mnemosyne: its "Tab-separated text" in the shape it takes for
// Vocabulary cards, one row an entry, without a header, in UTF-8:
//
//     Italian  Sounds like  English  notes
//
// Mnemosyne makes each row a Vocabulary fact (foreign word, pronunciation,
// meaning, notes), with a recognition card (Italian asked) and a production
// card (English asked). The notes are the phrase lines that hold text, each
// after its label, joined by <br>:
//
//     English phrase 1: A coffee, please.<br>Sounds like 2: kahf-FEH
//
// Every cell is HTML (card_html.h), since Mnemosyne shows it as HTML.
//
// Mnemosyne's reader (libmnemosyne/file_formats/tsv.py) strips the white
// space at the end of each line, and so the empty cells there: a row without
// notes ends at its English word, which is always there. A row of four cells
// needs its first and third, or the whole import stops: an empty Italian or
// English word is written as "&nbsp;", a blank that counts as text.
#pragma once

#include <string>

#include "wordlists/list_writer.h"

namespace vocabolo {

// The row of the entry with the fields `cells` (UTF-8).
void appendMnemosyneRow(const ListCells& cells, std::string& out);

}  // namespace vocabolo

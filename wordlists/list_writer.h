// Writing a word list: the header, then one row per entry, in UTF-8.
//
// - tsv: a header row of the column names, cells between tabs, each row
//   ending in a line feed; no cell can hold a tab or a line end, and a quote
//   is an ordinary character there, so no cell is quoted;
// - csv: RFC 4180, the same header row, cells quoted where they need it
//   (list_cells.h), rows ending in carriage return and line feed;
// (anki, the list for Anki, is written by anki_export.h, mnemosyne by
// mnemosyne_export.h, and apkg, the Anki package, by anki_package.h.)
// In csv a row's first cell that begins with '#' is quoted too: Anki takes
// a row that begins with it for a comment, and a reader for one of its
// header lines when it stands at the top.
#pragma once

#include <array>
#include <string>

#include "store/field_table.h"

namespace vocabolo {

enum class ExportFormat { Tsv, Csv, Anki, Mnemosyne, AnkiPackage };

using ListCells = std::array<std::string, kFieldCount>;

std::string listHeader(ExportFormat format);
void appendListRow(ExportFormat format, const ListCells& cells, std::string& out);

}  // namespace vocabolo

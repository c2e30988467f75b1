#include "wordlists/word_list_writer.h"

#include <csv.h>

#include <algorithm>

#include "wordlists/word_columns.h"

namespace vocabolo {

namespace {

char separatorOf(ExportFormat format) {
  return format == ExportFormat::Csv ? ',' : '\t';
}

const char* lineEndOf(ExportFormat format) {
  return format == ExportFormat::Csv ? "\r\n" : "\n";
}

// `first`: the row's first cell. A row that begins with '#' is a comment
// to Anki, wherever it stands, and at the top of a file a header line to a
// reader that knows Anki's keys: such a cell is quoted, as Anki's own export
// quotes it.
void appendCell(ExportFormat format, const std::string& cell, bool first, std::string& out) {
  // A tsv cell is never quoted: it cannot hold a tab or a line end, and a
  // quote there is an ordinary character.
  const char separator = separatorOf(format);
  const bool plain =
      format == ExportFormat::Tsv ||
      (!(first && cell.starts_with('#')) && std::none_of(cell.begin(), cell.end(), [&](char c) {
        return c == '"' || c == separator || c == '\r' || c == '\n';
      }));
  if (plain) {
    out += cell;
    return;
  }
  // Quoted, each quote doubled: never more than twice the cell and two.
  const std::size_t at = out.size();
  out.resize(at + 2 * cell.size() + 2);
  out.resize(at + csv_write(out.data() + at, 2 * cell.size() + 2, cell.data(), cell.size()));
}

void appendCells(ExportFormat format, const ListCells& cells, std::string& out) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += separatorOf(format);
    appendCell(format, cells[i], i == 0, out);
  }
  out += lineEndOf(format);
}

ListCells columnNames() {
  ListCells names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kColumnNames[i];
  return names;
}

}  // namespace

std::string listHeader(ExportFormat format) {
  std::string out;
  appendCells(format, columnNames(), out);
  return out;
}

void appendListRow(ExportFormat format, const ListCells& cells, std::string& out) {
  appendCells(format, cells, out);
}

}  // namespace vocabolo

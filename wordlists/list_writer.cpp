/*
 * Builds the header and the rows through one shared routine, so both get the same separators,
 * quoting and line ends.
 */
#include "wordlists/list_writer.h"

#include "wordlists/list_cells.h"
#include "wordlists/list_columns.h"

namespace vocabolo {

namespace {

void appendCells(ExportFormat format, const ListCells& cells, std::string& out) {
  // Any format but Csv takes the tab branch, where cells go out unchanged, so they must hold no
  // tab or line end.
  const bool csv = format == ExportFormat::Csv;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += csv ? ',' : '\t';
    if (csv) {
      appendQuotedCell(cells[i], ',', i == 0, out);
    } else {
      out += cells[i];
    }
  }
  out += csv ? "\r\n" : "\n";
}

}  // namespace

std::string listHeader(ExportFormat format) {
  ListCells names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kColumnNames[i];
  std::string out;
  appendCells(format, names, out);
  return out;
}

void appendListRow(ExportFormat format, const ListCells& cells, std::string& out) {
  appendCells(format, cells, out);
}

}  // namespace vocabolo

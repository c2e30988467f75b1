/*
 * Sends each entry to the row writer its format calls for; a package instead gathers entries in
 * package_ and yields its bytes in finish, which must therefore follow the last append.
 */
#include "wordlists/export_rows.h"

#include "wordlists/mnemosyne_export.h"

namespace vocabolo {

// anki_ is a reference, so the caller's AnkiTarget must outlive this object.
ExportRows::ExportRows(ExportFormat format, const AnkiTarget& anki, std::int64_t stamp)
    : format_(format), anki_(anki) {
  // append dereferences package_ for this format, so it must be filled here.
  if (format == ExportFormat::AnkiPackage) package_.emplace(anki.deck, stamp);
}

std::string ExportRows::header() const {
  switch (format_) {
    case ExportFormat::Anki:
      return ankiHeader();
    case ExportFormat::Mnemosyne:
    case ExportFormat::AnkiPackage:
      return "";
    default:
      return listHeader(format_);
  }
}

void ExportRows::append(int record, const ListCells& cells, std::string& out) {
  switch (format_) {
    case ExportFormat::Anki:
      appendAnkiRow(anki_, record, cells, out);
      break;
    case ExportFormat::Mnemosyne:
      appendMnemosyneRow(cells, out);
      break;
    case ExportFormat::AnkiPackage:
      package_->add(record, cells);
      break;
    default:
      appendListRow(format_, cells, out);
  }
}

void ExportRows::finish(std::string& out) {
  if (package_) out += package_->finish();
}

}  // namespace vocabolo

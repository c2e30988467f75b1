// How each of vocabolo-export's formats lays out its list: what comes
// before the first entry, each entry's row, and what comes after the last.
// An Anki package is written whole once its entries are all in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "wordlists/anki_export.h"
#include "wordlists/anki_package.h"
#include "wordlists/list_writer.h"

namespace vocabolo {

class ExportRows {
 public:
  // `stamp`: the time the list is made, in seconds since 1970.
  ExportRows(ExportFormat format, const AnkiTarget& anki, std::int64_t stamp);

  std::string header() const;
  // The entry in record `record`, with the fields `cells` (UTF-8).
  void append(int record, const ListCells& cells, std::string& out);
  void finish(std::string& out);

 private:
  ExportFormat format_;
  const AnkiTarget& anki_;
  std::optional<AnkiPackage> package_;
};

}  // namespace vocabolo

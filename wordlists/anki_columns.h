// What Anki's header lines mean for vocabolo-import, and how the columns of
// a file that has them become an entry's fields.
//
// The header lines ("#key:value" at the top, as Anki reads them) say:
// - separator: how the cells are separated (list_layout.h);
// - html: true when the fields are HTML, to be read as text (html_text.h);
// - columns: the columns' labels, separated by the separator;
// - guid column, notetype column, deck column, tags column: the columns
//   (from 1) that hold no field of the note, which vocabolo leaves out;
// - tags, notetype, deck: the same for every note, nothing vocabolo keeps;
// - if matches, match scope: how Anki treats notes it has already; vocabolo
//   adds every row (or, with --skip-existing, leaves out the entries it
//   has), and says so when the file asks for something else.
//
// The other columns are the note's fields, in their order, Front first
// (or where the labels put Front and Back); they become the entry by the
// rules of anki_note.h. No row names columns: Anki reads none so. A fault
// names the column by its number and the field it went to: "column 5
// (Sounds like)".
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wordlists/anki_note.h"
#include "wordlists/list_cells.h"
#include "wordlists/list_layout.h"
#include "wordlists/row_mapper.h"

namespace vocabolo {

class AnkiColumns : public RowMapper {
 public:
  // The meaning of the header lines of a file whose cells are separated by
  // `separator` (which list_layout.h reads); a value that its key does not
  // take is a fault of its line.
  static AnkiColumns fromHeader(const ListHeader& header, unsigned char separator,
                                std::vector<ListFault>& faults);

  bool html() const { return html_; }
  // What the file asks for that vocabolo does not do, a sentence each.
  const std::vector<std::string>& unheeded() const { return unheeded_; }

  // Whether column c (from 0) is one of the meta columns.
  bool isMeta(std::size_t column) const;
  // The meta columns' names, for messages: "GUID, note type, deck and tags".
  std::string metaNames() const;

  void map(std::span<const std::string_view> cells, MappedRow& row) override;
  std::string columnOf(const MappedText& text) const override;

  // How the columns of a row of `count` cells are taken, for --dry-run:
  // "column 4 → English, column 5 → Italian and the lines below it; GUID,
  // note type, deck and tags columns left out".
  std::string mapping(std::size_t count) const;

 private:
  bool html_ = false;
  std::size_t guidColumn_ = 0, noteTypeColumn_ = 0, deckColumn_ = 0, tagsColumn_ = 0;  // from 1
  std::vector<std::string> unheeded_;
  // Where the labels name Front and Back (from 0).
  std::optional<std::size_t> frontColumn_, backColumn_;
  // The row being mapped: its cells made of HTML, its note and its entry.
  std::vector<std::string> texts_;
  std::vector<NoteField> note_;
  NoteEntry entry_;
};

}  // namespace vocabolo

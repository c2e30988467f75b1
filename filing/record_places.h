// Where and how the entry's fields are shown and typed on the entry screen:
// one row below and one column right of the field table's frame position,
// on black, in bright white or (the Italian texts) light green.
#pragma once

#include "console/palette.h"
#include "store/field_table.h"

namespace vocabolo {

// The Italian word and the two lines of Italian phrases stand apart.
inline const ColorPair& fieldColors(int field) {
  return field == 2 || field == 6 || field == 7 ? kItalianField : kEntryField;
}
inline int fieldTextRow(const FieldDef& field) {
  return field.row + 1;
}
inline int fieldTextColumn(const FieldDef& field) {
  return field.column + 1;
}

}  // namespace vocabolo

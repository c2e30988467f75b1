// The insertion cell of an answer being typed: where its next character goes
// and where the cursor mark is drawn. It starts where the cursor stood and
// moves with the typing, so a question asked again at the cursor (the delete
// question) creeps to the right with every answer. It never leaves the row:
// once a character has gone into column 80 the insertion cell lies just past
// the edge, where nothing is drawn, the cursor stays on column 80 and no
// further character is taken, so the answer stays on the screen and the next
// one is read at column 80 again. A field bar is drawn only as far as the row
// goes.
#pragma once

#include <algorithm>

#include "console/screen.h"

namespace vocabolo {

struct InsertionCell {
  int row;
  int column;

  // The cell is on the screen: the mark and the blank of Enter can be
  // written there, and a typed character fits.
  bool onScreen() const { return column <= kScreenColumns; }
  // Where the cursor goes: the cell, or column 80 while it lies past the edge.
  int cursorColumn() const { return std::min(column, kScreenColumns); }
  // How many cells of the row lie from this one to the edge.
  int roomOnRow() const { return std::max(0, kScreenColumns - column + 1); }
};

}  // namespace vocabolo

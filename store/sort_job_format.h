// The sort job "ZSORTJOB.CMD": what the report asks zsort to do. Five text
// lines, each ended by CR LF (a reader takes LF alone, and no end on the last
// line, too):
//   line 1  the entry file's name, a plain name in the current directory
//   line 2  the record length in bytes         " 468 "
//   line 3  the key field's type code          "A" text, "N" numeric
//   line 4  the key's width in bytes           " 20 "
//   line 5  the key's offset in the record     " 0 ", " 20 ", " 40 "
// Numbers are written as the console writes them: a blank or "-", the
// digits and a blank; a reader skips blanks around a number and takes a
// leading "+". The type codes are the field table's (fieldTypeCode); a
// display-only field ("Z") is not in the record and never sorted on.
#pragma once

#include <cstddef>
#include <string_view>

#include "store/field_table.h"

namespace vocabolo {

// The lines in their order, from 0.
enum SortJobLine : std::size_t {
  kJobEntryFileLine,
  kJobRecordLengthLine,
  kJobKeyTypeLine,
  kJobKeyWidthLine,
  kJobKeyOffsetLine,
  kSortJobLines,
};
static_assert(kSortJobLines == 5);

inline constexpr std::string_view kSortJobLineEnd = "\r\n";
inline constexpr std::string_view kTextKeyCode = fieldTypeCode(FieldType::Text);
inline constexpr std::string_view kNumberKeyCode = fieldTypeCode(FieldType::Numeric);

// Five short lines; anything much longer is not a job file.
inline constexpr std::size_t kMostSortJobBytes = 4096;

}  // namespace vocabolo

// The start-up check of the entry file "VOCABOLO.DAT": a file of whole
// records. Any other length means the file was cut or written over by
// something else, and working on it would read and write every record out of
// place, so the program stops with an internal error (code 51) instead, its
// detail naming the file and its length. The filing program checks when it
// opens its files, and so should every part that opens the entry file.
#pragma once

#include "store/record_file.h"

namespace vocabolo {

// Throws RunTimeError 51 unless the file's length is a whole number of records.
void checkEntryFileLength(RecordFile& entryFile);

}  // namespace vocabolo

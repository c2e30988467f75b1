// Dictionary files made from fuzz bytes: a byte of flags says which of the
// three files and the journal are there, then come the bytes of each one
// that is, as a section. A journal may be sealed: it gets the journal's
// signature in front and its checksum behind, so that it reads as whole
// when its body fits; an unsealed one is taken as it stands.
#pragma once

#include "check/dictionary_check.h"
#include "fuzz/fuzz_input.h"

namespace vocabolo::fuzz {

DictionaryFiles fuzzedDictionaryFiles(FuzzInput& input);

// Puts the files that are there into the current directory.
void writeDictionaryFiles(const DictionaryFiles& files);

}  // namespace vocabolo::fuzz

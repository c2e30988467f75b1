// The folder the fuzz runs work in. The program keeps its files in the
// current directory, so the process moves into a fresh folder on first use
// and every run starts by emptying it.
#pragma once

#include "tests/support/temp_dir.h"

namespace vocabolo::fuzz {

// The folder, emptied.
testing::TempDir& freshWorkDirectory();

}  // namespace vocabolo::fuzz

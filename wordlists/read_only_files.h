// The file layer that the companion programs use when they only read a
// dictionary (vocabolo-export, vocabolo-import --dry-run): it never changes a
// file, and shows the dictionary as the next opening will leave it, a change
// that a stop left half made finished (store/finished_view.h).
#pragma once

#include "store/finished_view.h"

namespace vocabolo {

using ReadOnlyFileSystem = FinishedView;

}  // namespace vocabolo

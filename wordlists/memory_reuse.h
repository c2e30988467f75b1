// For the word-list programs, which hold a few buffers of megabytes in turn
// (a list, its records, a journal): memory given back is kept for the next
// buffer rather than returned to the system, which saves it thousands of
// fresh pages to clear.
#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vocabolo {

inline void keepFreedMemoryForReuse() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace vocabolo

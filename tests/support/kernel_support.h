// What the running kernel offers that not every Linux kernel has, asked of
// the kernel itself, so that a test needing it skips, saying why, instead
// of failing on an older kernel.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

namespace vocabolo::testing {

inline constexpr const char* kNoMappingReadIn =
    "this kernel cannot read a mapping's pages in on request (MADV_POPULATE_READ, Linux 5.14)";

// Whether madvise reads a mapping's pages in on request, which a file
// mapping needs before it is used: an older kernel refuses the advice.
inline bool kernelReadsMappingsIn() {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  void* place = ::mmap(nullptr, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (place == MAP_FAILED) return false;
  const bool readIn = ::madvise(place, page, MADV_POPULATE_READ) == 0;
  ::munmap(place, page);
  return readIn;
}

}  // namespace vocabolo::testing

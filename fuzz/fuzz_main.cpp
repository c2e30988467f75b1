// libFuzzer's entry, built once for each target: the build names the run of
// the target (VOCABOLO_FUZZ_RUN, one of fuzz/harnesses.h) and the target
// (VOCABOLO_FUZZ_NAME). What a run finds is told, then the process aborts,
// so that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const vocabolo::fuzz::Finding found = vocabolo::fuzz::VOCABOLO_FUZZ_RUN(data, size)) {
    std::fprintf(stderr, "%s target: %s\n", VOCABOLO_FUZZ_NAME, found->c_str());
    std::abort();
  }
  return 0;
}

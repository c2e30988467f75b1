// The unsorted printout of a whole dictionary at its largest, on the test
// console, for profiling without a terminal: 32,767 entries of random words
// imported with the store's own code, all retrieved (Search, Retrieve all)
// and printed to the printer file, the program run from the report's start
// to its next menu. Beside it a plain loop of 64 KiB reads and writes copies
// the printout's bytes to a new file. bench/printouts.py measures the same
// in the real program in a terminal, the sorted printout too.
//
//     build/bench/printout_bench [--benchmark_repetitions=N]
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

#include "app/program.h"
#include "bench_dictionary.h"
#include "console/printer_port.h"
#include "console/script_console.h"
#include "console/text_console.h"
#include "platform/file_system.h"
#include "platform/random_source.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "store/record_file.h"

namespace vocabolo {
namespace {

constexpr int kEntries = kMaxNodeNumber;

// A dictionary of 32,767 entries in a fresh directory, made once.
bench::RandomDictionary& dictionary() {
  static bench::RandomDictionary instance(
      kEntries, 21, [](int field, int width, std::mt19937& random) {
        return field <= 3 ? 5 + static_cast<int>(random() % 8) : width - 10;
      });
  return instance;
}

void runProgram(const std::string& keys) {
  ScriptConsole script;
  std::unique_ptr<PrinterPort> printer = makePrinterPort("");
  PosixFileSystem files;
  FixedRandom random;
  TextConsole console(script, *printer, files);
  Trap trap;
  Environment env{console, script, random, files, trap};
  Program program(env);
  script.type(keys);
  ::unlink(kDefaultPrinterFile);
  try {
    program.run(Place::EnterReport);
  } catch (const ScriptEnded&) {
  }
}

void BM_UnsortedPrintout(benchmark::State& state) {
  dictionary();
  for (auto _ : state) runProgram("s\rr\r");
}
BENCHMARK(BM_UnsortedPrintout)->Unit(benchmark::kMillisecond);

void BM_CopyLoop(benchmark::State& state) {
  dictionary();
  runProgram("s\rr\r");
  std::filesystem::copy_file(kDefaultPrinterFile, "printout.txt",
                             std::filesystem::copy_options::overwrite_existing);
  std::string buffer(64 * 1024, '\0');
  for (auto _ : state) {
    ::unlink("copy.txt");
    const int in = ::open("printout.txt", O_RDONLY);
    const int out = ::open("copy.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (;;) {
      const ssize_t got = ::read(in, buffer.data(), buffer.size());
      if (got <= 0) break;
      if (::write(out, buffer.data(), static_cast<std::size_t>(got)) != got) break;
    }
    ::close(in);
    ::close(out);
  }
}
BENCHMARK(BM_CopyLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vocabolo

BENCHMARK_MAIN();

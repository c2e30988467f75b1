// The printouts of a whole dictionary at its largest, on the test console,
// for profiling without a terminal: 32,767 entries of random words imported
// with the store's own code, all retrieved (Search, Retrieve all) and
// printed to the printer file, unsorted, and sorted on the English word
// (zsort's code run in-process once; its list is put back for each later
// printout, so that the sort itself is not timed). The program runs from
// the report's start to its next question. Beside them a plain loop of
// 64 KiB reads and writes copies the printout's bytes to a new file.
// bench/printouts.py measures the same in the real program in a terminal.
//
//     build/bench/printout_bench [--benchmark_repetitions=N]
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/program.h"
#include "bench_dictionary.h"
#include "console/printer_port.h"
#include "console/script_console.h"
#include "console/text_console.h"
#include "platform/file_system.h"
#include "platform/program_runner.h"
#include "platform/random_source.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "store/record_file.h"
#include "zsort/zsort_program.h"

namespace vocabolo {
namespace {

constexpr int kEntries = kMaxEntries;

// A dictionary of 32,767 entries in a fresh directory, made once.
bench::RandomDictionary& dictionary() {
  static bench::RandomDictionary instance(
      kEntries, 21, [](int field, int width, std::mt19937& random) {
        return field <= 3 ? 5 + static_cast<int>(random() % 8) : width - 10;
      });
  return instance;
}

// The sort program as the report starts it: zsort's own code, in-process,
// at its first run; afterwards the list that run made, put back at once, so
// that the sort costs the printout nothing.
class SortOnce : public ProgramRunner {
 public:
  std::optional<std::string> findCompanion(const std::string&) override { return "zsort"; }
  void run(const std::string&) override {
    PosixFileSystem files;
    if (list_.empty()) {
      std::ostringstream errors;
      if (runZsort(files, errors) != 0) throw std::runtime_error(errors.str());
      list_ = readWholeFile(files, kSortedListName);
    } else {
      writeWholeFile(files, kSortedListName, list_);
    }
  }

 private:
  std::string list_;
};

void runProgram(const std::string& keys, ProgramRunner* programs = nullptr) {
  ScriptConsole script;
  std::unique_ptr<PrinterPort> port = makePrinterPort("");
  Printer printer(*port);
  PosixFileSystem files;
  FixedRandom random;
  TextConsole console(script, files, script);
  Trap trap;
  Environment env{console, printer, script, random, files, trap};
  env.programs = programs;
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

// Sorted on the English word, forward; the question of another copy ends it.
void BM_SortedPrintout(benchmark::State& state) {
  dictionary();
  SortOnce zsort;
  for (auto _ : state) runProgram("s\rr\ry\r1\rf\r", &zsort);
}
BENCHMARK(BM_SortedPrintout)->Unit(benchmark::kMillisecond);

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

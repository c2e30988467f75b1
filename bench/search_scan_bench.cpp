// The search's scan of the entry file at its largest: 32,767 entries built
// with the store's own code, searched anywhere for a text that is in no entry
// (so the whole file is scanned and nothing waits for a key), and retrieved
// all (each entry shown, the next key already typed). In the same run
// `grep -cF` searches the same bytes for the same text. The scans run the
// real program on the test console, from the main menu's answer to the
// closing message.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

#include "app/program.h"
#include "bench_dictionary.h"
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

constexpr int kEntries = kMaxEntries;
const std::string kAbsentText = "qqzzqq";

// A dictionary of 32,767 entries in a fresh directory, made once.
bench::RandomDictionary& dictionary() {
  static bench::RandomDictionary instance(kEntries, 42, [](int field, int width, std::mt19937&) {
    return field <= 3 ? 8 : width - 10;
  });
  return instance;
}

// Runs the program from its start-up with the keys typed ahead until they run out.
void runProgram(const std::string& keys) {
  ScriptConsole script;
  MemoryPrinter port;
  Printer printer(port);
  PosixFileSystem files;
  FixedRandom random;
  TextConsole console(script, files, script);
  Trap trap;
  Environment env{console, printer, script, random, files, trap};
  Program program(env);
  script.type(keys);
  try {
    program.run(Place::RestartFiling);
  } catch (const ScriptEnded&) {
  }
}

void BM_AnywhereSearchWholeFile(benchmark::State& state) {
  dictionary();
  for (auto _ : state) runProgram("s\ra\r" + kAbsentText + "\r");
  state.counters["entries"] = kEntries;
}
BENCHMARK(BM_AnywhereSearchWholeFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RetrieveAll(benchmark::State& state) {
  dictionary();
  const std::string keys = "s\rr\r" + std::string(kEntries, ' ');
  for (auto _ : state) runProgram(keys);
  state.counters["entries"] = kEntries;
}
BENCHMARK(BM_RetrieveAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GrepCountFixed(benchmark::State& state) {
  dictionary();
  const std::string command = "grep -cF " + kAbsentText + " " + kEntryFileName + " > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) == -1) state.SkipWithError("grep did not run");
  }
}
BENCHMARK(BM_GrepCountFixed)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's time per iteration for the ratios at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace
}  // namespace vocabolo

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vocabolo::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double grep = reporter.times["BM_GrepCountFixed/min_time:2.000"];
  const double anywhere = reporter.times["BM_AnywhereSearchWholeFile/min_time:2.000"];
  const double all = reporter.times["BM_RetrieveAll/min_time:2.000"];
  if (grep > 0) {
    std::printf("\nanywhere search / grep -cF: %.2f\nretrieve all / grep -cF:    %.2f\n",
                anywhere / grep, all / grep);
  }
  benchmark::Shutdown();
  return 0;
}

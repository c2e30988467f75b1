// The search's scan of the entry file at its largest: 32,767 entries built
// with the store's own code, searched anywhere for a text that is in no entry
// (so the whole file is scanned and nothing waits for a key), and retrieved
// all (each entry shown, the next key already typed). The scans run the real
// program on the test console, from the main menu's answer to the closing
// message. In the same run, the same work by others: `grep -cF` searching
// the same records, one a line, for the same text; and a loop that reads the
// entry file in parts of a megabyte and looks for the text in each record
// with memmem. At the end each scan's ratio to them, beside the goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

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

// The entry file's records, one a line, for grep.
const char* const kRecordLines = "records.txt";

void writeRecordLines() {
  PosixFileSystem files;
  const std::string entries = readWholeFile(files, kEntryFileName);
  const std::size_t length = static_cast<std::size_t>(FieldTable().recordLength());
  std::string lines;
  for (std::size_t at = 0; at + length <= entries.size(); at += length) {
    lines.append(entries, at, length).push_back('\n');
  }
  writeWholeFile(files, kRecordLines, lines);
}

void BM_GrepCountFixed(benchmark::State& state) {
  dictionary();
  writeRecordLines();
  const std::string command = "grep -cF " + kAbsentText + " " + kRecordLines + " > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) == -1) state.SkipWithError("grep did not run");
  }
}
BENCHMARK(BM_GrepCountFixed)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MemmemLoop(benchmark::State& state) {
  dictionary();
  const std::size_t length = static_cast<std::size_t>(FieldTable().recordLength());
  const std::size_t partBytes = (std::size_t{1} << 20) / length * length;
  std::string part(partBytes, '\0');
  std::size_t found = 0;
  for (auto _ : state) {
    const int fd = ::open(kEntryFileName, O_RDONLY);
    for (off_t at = 0;;) {
      const ssize_t got = ::pread(fd, part.data(), part.size(), at);
      if (got <= 0) break;
      for (std::size_t record = 0; record + length <= static_cast<std::size_t>(got);
           record += length) {
        if (::memmem(part.data() + record, length, kAbsentText.data(), kAbsentText.size())) ++found;
      }
      at += got;
    }
    ::close(fd);
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_MemmemLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
  const double memmem = reporter.times["BM_MemmemLoop/min_time:2.000"];
  const double anywhere = reporter.times["BM_AnywhereSearchWholeFile/min_time:2.000"];
  const double all = reporter.times["BM_RetrieveAll/min_time:2.000"];
  if (grep > 0 && memmem > 0) {
    std::printf("\n%-36s %8s %8s  %s\n", "", "ratio", "goal", "");
    std::printf("%-36s %8.2f %8s\n", "anywhere search / grep -cF, lines", anywhere / grep, "1.50");
    std::printf("%-36s %8.2f %8s\n", "anywhere search / memmem loop", anywhere / memmem, "(scale)");
    // It draws every entry on the screen besides: no reference does that work.
    std::printf("%-36s %8.2f %8s\n", "retrieve all / grep -cF, lines", all / grep, "(draws)");
  }
  benchmark::Shutdown();
  return 0;
}

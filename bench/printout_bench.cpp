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

std::string randomWord(std::mt19937& random, int length) {
  std::string word;
  for (int i = 0; i < length; ++i) word += static_cast<char>('a' + random() % 26);
  return word;
}

class Dictionary {
 public:
  Dictionary() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vocabolo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
    PosixFileSystem files;
    Trap trap;
    IndexState state;
    FieldTable table;
    RecordFile entryFile(files.openOrCreate(kEntryFileName), table.recordLength());
    KeyIndex index(files, trap, state, kFilingNodeCacheSize);
    index.attachEntryFile(&entryFile);
    index.openIndex();
    RecordBuffer record(table);
    std::mt19937 random(21);
    std::string records;
    for (int n = 0; n < kEntries; ++n) {
      record.clearToBlanks();
      for (int field = 1; field <= kFieldCount; ++field) {
        const int width = table.field(field).width;
        record.putField(field, randomWord(random, field <= 3 ? 5 + random() % 8 : width - 10));
      }
      records += record.bytes();
    }
    index.importEntries(std::move(records));
  }
  ~Dictionary() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::filesystem::path path_;
};

Dictionary& dictionary() {
  static Dictionary instance;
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

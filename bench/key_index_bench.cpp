// The key index at its largest: 32767 keys inserted in random and in sorted
// order (sorted order makes a list-shaped tree, about 537 million node visits
// for the inserts), then each key found once, with the filing program's cache
// of one node and the report's of 400. Each insert is followed by
// saveControlRecord, as the Add screen does.
//
// Counters per operation: node visits (from the file and from the cache),
// node reads from the file (a system read each), and time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

#include "platform/file_system.h"
#include "platform/trap.h"
#include "store/key_index.h"
#include "store/record_buffer.h"

namespace vocabolo {
namespace {

constexpr int kKeys = kMaxEntries;

// Moves into a fresh directory for the index files and removes it afterwards.
class ScratchDir {
 public:
  ScratchDir() : previous_(std::filesystem::current_path()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vocabolo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Distinct words of 5 to 12 capitals, blank-padded; sorted when asked.
std::vector<std::string> makeKeys(bool sorted) {
  std::mt19937 random(1987);
  std::uniform_int_distribution<int> letter('A', 'Z');
  std::uniform_int_distribution<int> length(5, 12);
  std::vector<std::string> keys;
  keys.reserve(kKeys);
  for (int i = 0; i < kKeys; ++i) {
    std::string word = std::to_string(i);  // a suffix keeps them distinct
    for (int n = length(random); n > 0; --n)
      word.insert(word.begin(), static_cast<char>(letter(random)));
    keys.push_back(padded(word, kKeyLength));
  }
  if (sorted) std::sort(keys.begin(), keys.end());
  return keys;
}

struct Bench {
  explicit Bench(int cacheSize) : index(files, trap, state, cacheSize) { index.openIndex(); }

  void insertAll(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      state.searchKey = key;
      index.insertKey();
      index.saveControlRecord();
    }
  }

  ScratchDir dir;
  PosixFileSystem files;
  Trap trap;
  IndexState state;
  KeyIndex index;
};

struct Marks {
  explicit Marks(const KeyIndex& index)
      : file(index.fileNodeReads()), cache(index.cacheNodeReads()) {}
  std::uint64_t file, cache;
};

void report(benchmark::State& st, const KeyIndex& index, const Marks& from, double ops) {
  const Marks to(index);
  st.counters["visits/op"] =
      static_cast<double>((to.file - from.file) + (to.cache - from.cache)) / ops;
  st.counters["fileReads/op"] = static_cast<double>(to.file - from.file) / ops;
  st.counters["time/op"] =
      benchmark::Counter(ops, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Insert(benchmark::State& st) {
  const std::vector<std::string> keys = makeKeys(st.range(0) != 0);
  for (auto _ : st) {
    st.PauseTiming();
    auto bench = std::make_unique<Bench>(static_cast<int>(st.range(1)));
    const Marks from(bench->index);
    st.ResumeTiming();
    bench->insertAll(keys);
    st.PauseTiming();
    if (bench->state.nodesUsed != kKeys) st.SkipWithError("not every key went in");
    report(st, bench->index, from, kKeys);
    bench.reset();
    st.ResumeTiming();
  }
}

void BM_Find(benchmark::State& st) {
  const std::vector<std::string> keys = makeKeys(st.range(0) != 0);
  Bench bench(static_cast<int>(st.range(1)));
  bench.insertAll(keys);
  // Find after a restart, as the Get screen does: a fresh open of the files.
  bench.index.openIndex();
  const Marks from(bench.index);
  int found = 0;
  for (auto _ : st) {
    for (const std::string& key : keys) {
      bench.state.searchKey = key;
      bench.index.findKey();
      found += bench.state.keyFound ? 1 : 0;
    }
  }
  if (found != kKeys * static_cast<int>(st.iterations())) st.SkipWithError("a key was not found");
  report(st, bench.index, from, static_cast<double>(kKeys) * static_cast<double>(st.iterations()));
}

void arguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"sorted", "cache"});
  for (int sorted : {0, 1}) {
    for (int cache : {kFilingNodeCacheSize, kReportNodeCacheSize}) b->Args({sorted, cache});
  }
  b->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Insert)->Apply(arguments);
BENCHMARK(BM_Find)->Apply(arguments);

}  // namespace
}  // namespace vocabolo

BENCHMARK_MAIN();

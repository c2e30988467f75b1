// zsort against GNU sort on the same job: 32767 dictionary records with
// random keys. zsort sorts the entry file itself (468-byte records, the key
// at offset 0, or a number at offset 20); GNU sort gets the same keys as
// "key<TAB>position" lines and sorts them stably on the first field, bytewise
// (LC_ALL=C sort -s -t TAB -k1,1), the numbers by their values (-k1,1n). Both run as
// programs from start to exit, in the same directory, wall-clock time. The
// two lists are checked to agree before anything is timed.
//
// A third job sorts keys with accented letters (at offset 40), which zsort
// puts in text order, accented letters with their base letters; its list is
// checked against a stable sort in that order, and GNU sort, which only
// orders their bytes here, is timed beside it for scale.
//
// At the end the medians of the two and their ratio are printed, beside
// the goal: zsort faster than GNU sort (the accented keys, in an order GNU
// sort does not know, for scale).
//
// zsort is found at $VOCABOLO_BUILD_DIR/bin/zsort, or in bin/ beside bench/.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string_view>

#include "platform/coding.h"
#include "platform/text_order.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kRecords = 32767;
constexpr int kRecordLength = 468;
constexpr int kKeyWidth = 20;

std::string zsortPath() {
  if (const char* build = std::getenv("VOCABOLO_BUILD_DIR"))
    return std::string(build) + "/bin/zsort";
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin/zsort")
      .string();
}

// Runs a program to its end; its standard output is dropped.
int run(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string padded(std::string text) {
  text.resize(kKeyWidth, ' ');
  return text;
}

// The entry file and the three key files: a word of 1 to 20 small letters at
// offset 0, a number with three decimals at offset 20, a word of small and
// accented letters (CP437) at offset 40. Few letters make equal keys and long
// common beginnings.
void makeData() {
  std::mt19937 random(20);
  const std::string accentedLetters = "aeio\x85\x8A\x82\x8D\x95\x97";  // a e i o à è é ì ò ù
  std::string entries, words, numbers, accented;
  entries.reserve(std::size_t(kRecords) * kRecordLength);
  for (int position = 1; position <= kRecords; ++position) {
    std::string word(1 + random() % kKeyWidth, ' ');
    for (char& c : word) c = static_cast<char>('a' + random() % 6);
    char number[32];
    std::snprintf(number, sizeof number, "%.3f",
                  static_cast<double>(static_cast<int>(random() % 2000001) - 1000000) / 1000.0);
    std::string italian(1 + random() % kKeyWidth, ' ');
    for (char& c : italian) c = accentedLetters[random() % accentedLetters.size()];
    std::string record = padded(word) + padded(number) + padded(italian);
    record.resize(kRecordLength, ' ');
    entries += record;
    words += padded(word) + "\t" + std::to_string(position) + "\n";
    numbers += padded(number) + "\t" + std::to_string(position) + "\n";
    accented += padded(italian) + "\t" + std::to_string(position) + "\n";
  }
  writeFile("VOCABOLO.DAT", entries);
  writeFile("words.txt", words);
  writeFile("numbers.txt", numbers);
  writeFile("accented.txt", accented);
}

struct Job {
  const char* keys;  // the name of the pair of benchmarks
  const char* type;
  int offset;
  const char* lines;    // the key lines for GNU sort
  const char* sortKey;  // its key option
  bool textOrder;       // checked against a stable sort in text order, not GNU sort
};
const Job kJobs[] = {
    {"text", "A", 0, "words.txt", "-k1,1", false},
    {"number", "N", 20, "numbers.txt", "-k1,1n", false},
    {"accented", "A", 40, "accented.txt", "-k1,1", true},
};

// The positions of the job's keys in text order, equal keys in record order.
std::vector<int> textOrderPositions(const Job& job) {
  const std::string entries = readFile("VOCABOLO.DAT");
  const auto key = [&](int p) {
    return std::string_view(entries).substr(std::size_t(p - 1) * kRecordLength + job.offset,
                                            kKeyWidth);
  };
  std::vector<int> positions(kRecords);
  std::iota(positions.begin(), positions.end(), 1);
  std::stable_sort(positions.begin(), positions.end(),
                   [&](int a, int b) { return vocabolo::compareTextOrder(key(a), key(b)) < 0; });
  return positions;
}

void writeJob(const Job& job) {
  writeFile("ZSORTJOB.CMD", "VOCABOLO.DAT\r\n 468 \r\n" + std::string(job.type) + "\r\n 20 \r\n " +
                                std::to_string(job.offset) + " \r\n");
}

std::vector<std::string> gnuSortCommand(const Job& job) {
  return {"sort", "-s", "-t", "\t", job.sortKey, "-o", "sorted.txt", job.lines};
}

// The positions of zsort's list and of GNU sort's output (for text order: of
// a stable sort in that order) must be the same.
void checkAgreement(const Job& job) {
  writeJob(job);
  if (run({zsortPath()}) != 0) throw std::runtime_error("zsort failed: " + zsortPath());
  if (run(gnuSortCommand(job)) != 0) throw std::runtime_error("sort failed");
  const std::string list = readFile("SRTDLIST.FW3");
  std::vector<int> expected;
  if (job.textOrder) {
    expected = textOrderPositions(job);
  } else {
    std::istringstream sorted(readFile("sorted.txt"));
    for (std::string line; std::getline(sorted, line);) {
      expected.push_back(std::stoi(line.substr(line.find('\t') + 1)));
    }
  }
  std::size_t i = 0;
  for (int position : expected) {
    if (i + vocabolo::kUint16Bytes > list.size()) throw std::runtime_error("zsort's list is short");
    const int listed = vocabolo::decodeUint16(list.data() + i);
    if (position != listed)
      throw std::runtime_error("zsort and sort disagree at line " + std::to_string(i / 2 + 1));
    i += 2;
  }
  if (i != list.size() || i != 2u * kRecords)
    throw std::runtime_error("the lists differ in length");
}

void BM_Zsort(benchmark::State& state, const Job& job) {
  writeJob(job);
  const std::vector<std::string> command{zsortPath()};
  for (auto _ : state) {
    if (run(command) != 0) state.SkipWithError("zsort failed");
  }
}

void BM_GnuSort(benchmark::State& state, const Job& job) {
  const std::vector<std::string> command = gnuSortCommand(job);
  for (auto _ : state) {
    if (run(command) != 0) state.SkipWithError("sort failed");
  }
}

struct Program {
  const char* name;
  void (*run)(benchmark::State&, const Job&);
};
const Program kPrograms[] = {{"zsort/", BM_Zsort}, {"gnu_sort/", BM_GnuSort}};

// Prints as usual and keeps each benchmark's time (its median when repeated).
class TimeKeeper : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const std::string& name = r.run_name.function_name;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      if (r.run_type == Run::RT_Iteration && medians_.contains(name)) continue;
      if (r.run_type == Run::RT_Aggregate) medians_.insert(name);
      times_[name] = r.GetAdjustedRealTime();
    }
  }
  const std::map<std::string, double>& times() const { return times_; }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  setenv("LC_ALL", "C", 1);
  std::string scratch = (std::filesystem::temp_directory_path() / "vocabolo-zsort-XXXXXX").string();
  if (mkdtemp(scratch.data()) == nullptr) return 1;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(scratch);
  int status = 0;
  try {
    makeData();
    for (const Job& job : kJobs) {
      checkAgreement(job);
      for (const Program& program : kPrograms) {
        benchmark::RegisterBenchmark((program.name + std::string(job.keys)).c_str(), program.run,
                                     job)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
      }
    }
    TimeKeeper reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& times = reporter.times();
    for (const Job& job : kJobs) {
      const auto z = times.find(std::string("zsort/") + job.keys);
      const auto g = times.find(std::string("gnu_sort/") + job.keys);
      if (z == times.end() || g == times.end()) continue;
      std::printf(
          "%-8s keys, %d records: zsort %.2f ms, GNU sort %.2f ms, zsort/sort = %.3f  (goal %s)\n",
          job.keys, kRecords, z->second, g->second, z->second / g->second,
          job.textOrder ? "none: scale" : "under 1.0");
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zsort_bench: %s\n", failure.what());
    status = 1;
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(scratch);
  benchmark::Shutdown();
  return status;
}

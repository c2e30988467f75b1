// The tools target: vocabolo-check on fuzzed files, zsort on a fuzzed job and
// entry file.
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "check/dictionary_check.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzzed_files.h"
#include "fuzz/harnesses.h"
#include "platform/coding.h"
#include "platform/text_order.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "tests/support/temp_dir.h"
#include "zsort/sort_job.h"
#include "zsort/zsort_program.h"

namespace vocabolo::fuzz {

namespace {

constexpr std::uint8_t kRunChecker = 0x01;
constexpr std::uint8_t kRunZsort = 0x02;
constexpr std::size_t kMaxJobBytes = 512;
constexpr std::size_t kMaxSortedEntryBytes = 32768;

Finding check(FuzzInput& input) {
  const DictionaryFiles files = fuzzedDictionaryFiles(input);
  const CheckResult result = checkDictionary(files);
  const std::string words = describe(result);
  if (words.empty()) return "vocabolo-check says nothing";
  // Without a journal, a whole dictionary must have an entry file that is a multiple of the record
  // length. With one the length is not judged, since applying a journal can change it.
  if (result.whole() && files.entries && files.entries->size() % kRecordLength != 0 &&
      !files.journal) {
    return "vocabolo-check finds an entry file of odd length whole";
  }
  return std::nullopt;
}

// A file that cannot be opened gives an empty string, so a missing sorted list counts as one with
// no positions.
std::string fileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sorted list must hold each record position of the entry file once, text
// keys in the dictionary's text order, equal keys in record order.
Finding checkSortedList(const SortJob& job, const std::string& entries) {
  const std::string list = fileBytes(kSortedListName);
  const auto length = static_cast<std::size_t>(job.recordLength);
  // Rounds up, so a last record cut short still counts: 25 bytes at length 10 make 3 records, and
  // the list must then be 6 bytes long, two for each position.
  const std::size_t count = (entries.size() + length - 1) / length;
  if (list.size() != 2 * count) {
    return "the sorted list holds " + std::to_string(list.size() / 2) + " positions for " +
           std::to_string(count) + " records";
  }
  // Positions count from 1: with length 10 and key offset 2, the key of record 3 starts at byte
  // 22. A key that starts past the end of the file is taken as empty, which also keeps substr from
  // throwing, and a short key is filled with zero bytes to its full width.
  auto keyAt = [&](std::size_t position) {
    std::string key = entries.size() > (position - 1) * length + job.keyOffset
                          ? entries.substr((position - 1) * length + job.keyOffset,
                                           static_cast<std::size_t>(job.keyWidth))
                          : std::string();
    key.resize(static_cast<std::size_t>(job.keyWidth), '\0');
    return key;
  };
  std::vector<bool> seen(count + 1, false);
  std::size_t previous = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto position = static_cast<std::size_t>(decodeInt16(list.data() + 2 * i));
    // A negative number turns into a huge size_t and fails the upper bound. As the list has
    // exactly count positions, refusing repeats also proves that none is missing.
    if (position < 1 || position > count || seen[position]) {
      return "the sorted list holds position " + std::to_string(position) + " wrongly";
    }
    seen[position] = true;
    // Other key types are checked for their positions only. Previous is 0 just for the first
    // record, which has nothing to be compared with; for equal keys, 2 before 5 passes and 5
    // before 2 does not.
    if (job.keyType == KeyType::Text && previous != 0) {
      const std::string a = keyAt(previous);
      const std::string b = keyAt(position);
      const int order = compareTextOrder(a, b);
      if (order > 0 || (order == 0 && previous > position)) {
        return "the sorted list puts record " + std::to_string(previous) + " before " +
               std::to_string(position);
      }
    }
    previous = position;
  }
  return std::nullopt;
}

Finding sort(FuzzInput& input) {
  const std::string job = input.section(kMaxJobBytes);
  const std::string entries = input.section(kMaxSortedEntryBytes);
  // A folder of its own, left again when the run ends: libFuzzer's paths may
  // be relative to where the process started.
  const testing::TempDir dir;
  dir.write(kSortJobName, job);
  dir.write(kEntryFileName, entries);
  // The job names the file to sort; its bytes as zsort finds them.
  std::optional<SortJob> parsed;
  try {
    parsed = parseSortJob(job);
  } catch (const SortFailure&) {
  }
  // Read before zsort runs, because the job may name any file, even one the run itself writes.
  const std::string sorted = parsed ? fileBytes(parsed->entryFile) : std::string();
  std::ostringstream errors;
  int status = 0;
  try {
    PosixFileSystem files;
    status = runZsort(files, errors);
  } catch (const std::exception& escaped) {
    return std::string("zsort let a failure escape: ") + escaped.what();
  }
  // A refusal is accepted even for a job that parsed, but its message must start with the prefix
  // and have its first line break as its last character.
  if (status == 1) {
    const std::string said = errors.str();
    if (said.rfind("zsort: ", 0) != 0 || said.find('\n') != said.size() - 1) {
      return "zsort's refusal is not one line: " + said;
    }
    return std::nullopt;
  }
  if (status != 0) return "zsort returned " + std::to_string(status);
  if (!parsed) return "zsort sorted a job it refuses to read";
  return checkSortedList(*parsed, sorted);
}

}  // namespace

// Both tools can run on one input: the checker takes its sections first and zsort reads on from
// there, unless the checker's finding ends the run.
Finding runTools(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t what = input.byte();
  if (what & kRunChecker) {
    if (Finding found = check(input)) return found;
  }
  if (what & kRunZsort) return sort(input);
  return std::nullopt;
}

}  // namespace vocabolo::fuzz

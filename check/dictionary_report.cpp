// Reading a dictionary's files for the checker, and its report in words.
#include <sstream>

#include "check/dictionary_check.h"
#include "store/control_record.h"
#include "store/data_files.h"
#include "store/index_node.h"
#include "store/journal_format.h"
#include "store/journal_place.h"

namespace vocabolo {

namespace {

constexpr std::size_t kProblemsShown = 100;
constexpr std::uint64_t kMostIndexBytes = std::uint64_t{kMaxEntries} * kNodeLength;
constexpr std::uint64_t kControlBytes = kControlRecordLength;

enum class TooLong { ReadThePart, ReadNothing };

// The first `most` bytes of a file that is there (none when it is missing);
// a longer file's length goes into `tooLong`, and of it the first `most`
// bytes are read or nothing.
std::optional<std::string> readUpTo(FileSystem& files, const std::filesystem::path& path,
                                    std::uint64_t most, DictionaryFiles& into,
                                    TooLong tooLong = TooLong::ReadThePart) {
  const FileStatus status = files.status(path.string());
  if (status.kind == FileKind::Missing) return std::nullopt;
  std::unique_ptr<RandomFile> file = files.openForReading(path.string());
  const std::uint64_t length = file->length();
  if (length > most) {
    into.tooLong[path.filename().string()] = length;
    if (tooLong == TooLong::ReadNothing) return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(std::min(length, most)), '\0');
  bytes.resize(file->readAt(0, bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace

DictionaryFiles readDictionaryFiles(const std::filesystem::path& directory) {
  PosixFileSystem files;
  DictionaryFiles dictionary;
  const std::filesystem::path entries = directory / "VOCABOLO.DAT";
  if (files.status(entries.string()).kind != FileKind::Missing) {
    dictionary.entryFile = files.openForReading(entries.string());
  }
  dictionary.index = readUpTo(files, directory / "VOCABOLO.ISI", kMostIndexBytes, dictionary);
  dictionary.control = readUpTo(files, directory / "VOCABOLO.MAP", kControlBytes, dictionary);
  // A journal longer than any operation writes is not read at all.
  dictionary.journal = readUpTo(files, journalPlace(directory.string()), maxJournalBytes(),
                                dictionary, TooLong::ReadNothing);
  return dictionary;
}

std::string describe(const CheckResult& result) {
  std::ostringstream out;
  for (const std::string& note : result.notes) out << "  " << note << "\n";
  for (std::size_t i = 0; i < result.problems.size() && i < kProblemsShown; ++i) {
    out << "  PROBLEM: " << result.problems[i] << "\n";
  }
  if (result.problems.size() > kProblemsShown) {
    out << "  ... and " << result.problems.size() - kProblemsShown << " more problems.\n";
  }
  if (result.whole()) {
    out << "The dictionary is whole: " << result.activeEntries
        << (result.activeEntries == 1 ? " entry.\n" : " entries.\n");
  } else if (result.usable()) {
    out << "The dictionary is not as vocabolo leaves it, but vocabolo works with it as it is: "
        << result.activeEntries << (result.activeEntries == 1 ? " entry.\n" : " entries.\n");
  } else {
    out << "The dictionary is damaged: " << result.problems.size()
        << (result.problems.size() == 1 ? " problem.\n" : " problems.\n");
  }
  return out.str();
}

}  // namespace vocabolo

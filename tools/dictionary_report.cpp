// Reading a dictionary's files for the checker, and its report in words.
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "tools/dictionary_check.h"

namespace vocabolo {

namespace {

// Limits only the lines listed; the totals in describe() still count all problems.
constexpr std::size_t kProblemsShown = 100;

// Returns nothing for a file that is not there, which the checker tells apart from an empty one,
// and throws when a file that exists cannot be opened or read.
std::optional<std::string> readIfThere(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  // In one read where the length can be told: an entry file is megabytes.
  std::string bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size >= 0 && in) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    // Cut to what was really read, in case the file gave fewer bytes than its length promised.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  } else {
    // The length could not be told, so the flags of the failed seek are cleared and the bytes are
    // read one by one to the end.
    in.clear();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

}  // namespace

// Each file is optional here; judging which absences matter is left to checkDictionary().
DictionaryFiles readDictionaryFiles(const std::filesystem::path& directory) {
  DictionaryFiles files;
  files.entries = readIfThere(directory / "VOCABOLO.DAT");
  files.index = readIfThere(directory / "VOCABOLO.ISI");
  files.control = readIfThere(directory / "VOCABOLO.MAP");
  files.journal = readIfThere(directory / "VOCABOLO.JNL");
  return files;
}

std::string describe(const CheckResult& result) {
  std::ostringstream out;
  for (const std::string& note : result.notes) out << "  " << note << "\n";
  for (std::size_t i = 0; i < result.problems.size() && i < kProblemsShown; ++i) {
    out << "  PROBLEM: " << result.problems[i] << "\n";
  }
  // With 130 problems, 100 are listed and this line says 30 more.
  if (result.problems.size() > kProblemsShown) {
    out << "  ... and " << result.problems.size() - kProblemsShown << " more problems.\n";
  }
  if (result.whole()) {
    out << "The dictionary is whole: " << result.activeEntries
        << (result.activeEntries == 1 ? " entry.\n" : " entries.\n");
  } else {
    out << "The dictionary is damaged: " << result.problems.size()
        << (result.problems.size() == 1 ? " problem.\n" : " problems.\n");
  }
  return out.str();
}

}  // namespace vocabolo

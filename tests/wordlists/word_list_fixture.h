// vocabolo-import and vocabolo-export run in the test's own process, on the
// dictionary of the current directory, with what they print kept; and the
// dictionary's files and entries read back as the tests compare them.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "check/dictionary_check.h"
#include "platform/file_system.h"
#include "store/data_files.h"
#include "tests/support/shell_run.h"
#include "tests/support/temp_dir.h"
#include "wordlists/list_export.h"
#include "wordlists/list_import.h"

namespace vocabolo::testing {

struct ProgramRun {
  int status = 0;
  std::string out;
  std::string err;
};

// The list `text` as the input, in pieces of `piece` bytes.
inline ByteSource textSource(const std::string& text, std::size_t piece = 1 << 20) {
  auto at = std::make_shared<std::size_t>(0);
  return [text, at, piece](char* out, std::size_t size) {
    const std::size_t count = std::min({size, piece, text.size() - *at});
    text.copy(out, count, *at);
    *at += count;
    return count;
  };
}

inline ProgramRun importList(const std::string& text, ImportOptions options = {},
                             FileSystem* files = nullptr) {
  PosixFileSystem posix;
  std::ostringstream out, err;
  ProgramRun run;
  if (options.inputName == "-") options.inputName = "words.txt";
  run.status = runImport(options, textSource(text), files ? *files : posix, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

inline ExportOptions exportAs(ExportFormat format, ExportOrder order = ExportOrder::English) {
  ExportOptions options;
  options.format = format;
  options.order = order;
  return options;
}

inline ProgramRun exportList(ExportOptions options = {}, FileSystem* files = nullptr) {
  PosixFileSystem posix;
  std::ostringstream out, err;
  ProgramRun run;
  run.status = runExport(options, files ? *files : posix, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// `text` as UTF-16 in `order`, after its byte order mark.
enum class Order { Little, Big };
inline std::string utf16(std::u16string_view text, Order order = Order::Little) {
  std::string bytes = order == Order::Little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += order == Order::Little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// Works in another folder until it goes.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// The three files of the dictionary in the current directory, byte for byte.
inline std::string dictionaryBytes() {
  const DictionaryFiles files = readDictionaryFiles(".");
  std::string all;
  for (const auto* file : {&files.entries, &files.index, &files.control, &files.journal}) {
    all += file->has_value() ? "[" + std::to_string((*file)->size()) + "]" + **file : "[none]";
  }
  return all;
}

inline void expectWhole() {
  const CheckResult result = checkDictionary(readDictionaryFiles("."));
  EXPECT_TRUE(result.whole()) << describe(result);
}

// The rows of a tsv export without its header, each row's cells joined by '|'.
inline std::vector<std::string> exportedRows(ExportOptions options = {}) {
  const ProgramRun run = exportList(options);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> rows;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    std::string row = line;
    std::replace(row.begin(), row.end(), '\t', '|');
    while (!row.empty() && row.back() == '|') row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

}  // namespace vocabolo::testing

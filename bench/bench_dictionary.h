// A dictionary of random words for the benchmarks, made in a fresh folder
// below the temporary directory that becomes the current directory, and
// removed with it. The entries go in through the store's import, as
// vocabolo-import stores them: one change, in a second or so.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/file_system.h"
#include "platform/trap.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "store/record_file.h"

namespace vocabolo::bench {

inline std::string randomWord(std::mt19937& random, int length) {
  std::string word;
  for (int i = 0; i < length; ++i) word += static_cast<char>('a' + random() % 26);
  return word;
}

class RandomDictionary {
 public:
  // `count` entries; field f of width w holds a word of wordLength(f, w, random) letters.
  RandomDictionary(int count, unsigned seed,
                   const std::function<int(int, int, std::mt19937&)>& wordLength) {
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
    std::mt19937 random(seed);
    std::string records;
    for (int n = 0; n < count; ++n) {
      record.clearToBlanks();
      for (int field = 1; field <= kFieldCount; ++field) {
        const int width = table.field(field).width;
        record.putField(field, randomWord(random, wordLength(field, width, random)));
      }
      records += record.bytes();
    }
    if (!index.importEntries(std::move(records))) throw std::runtime_error("import failed");
  }
  ~RandomDictionary() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  RandomDictionary(const RandomDictionary&) = delete;
  RandomDictionary& operator=(const RandomDictionary&) = delete;

 private:
  std::filesystem::path path_;
};

}  // namespace vocabolo::bench

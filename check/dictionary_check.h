// The checks of vocabolo-check: whether the three files of a dictionary fit
// together as the program leaves them. The files are read as plain bytes,
// without the program's index code, so that a fault there cannot hide a
// fault in the files:
//
// - lengths: the entry file whole 468-byte records, the index whole 25-byte
//   nodes, the control record 56 bytes;
// - the control record against the index: rootNode, nodesUsed and
//   activeCount in range;
// - the tree from rootNode: links in range, no circle, no node reached
//   twice, keys in tree order (smaller to the left, equal or greater to the
//   right), every node reached active and its entry record holding its key;
// - nodes up to nodesUsed that are not reached: marked deleted, their records
//   all zero bytes; activeCount equal to the number of nodes reached;
// - beyond nodesUsed: unused space, where only blank records may stand (the
//   search would show any other).
//
// A journal left by a change that was stopped halfway is taken into
// account: what it keeps is what the program puts back when it next opens
// the files (journalOutcome), so the files are checked as they will be then. A journal that
// belongs to other files, or is longer than any operation writes, is damage:
// vocabolo will not open the files while it is there.
//
// No file is read whole beyond what its format allows: the entry file is
// read a block at a time, and a file longer than its format can be is
// reported by its length and checked only as far as the format goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vocabolo {

struct DictionaryFiles {
  std::optional<std::string> entries;  // VOCABOLO.DAT; none: the file is missing
  std::optional<std::string> index;    // VOCABOLO.ISI
  std::optional<std::string> control;  // VOCABOLO.MAP
  std::optional<std::string> journal;  // VOCABOLO.JNL
  // VOCABOLO.DAT on the disk, read as the check goes, in place of `entries`.
  std::shared_ptr<RandomFile> entryFile{};
  // The lengths of files longer than their format can be, by name; of them
  // only what the format allows is held (of a journal, nothing).
  std::map<std::string, std::uint64_t> tooLong{};
};

struct CheckResult {
  // What was found wrong, one sentence each; empty when the dictionary is whole.
  std::vector<std::string> problems;
  // How many of the problems vocabolo itself works around, taking the files
  // as they are: an entry file that ends inside a record (a DOS end-of-file
  // mark, a copy cut short) holds no entry there, and the next entry added
  // writes the record whole.
  std::size_t tolerated = 0;
  // What the files hold, and anything worth knowing that is not a fault.
  std::vector<std::string> notes;
  int activeEntries = 0;  // nodes reached from the root
  bool whole() const { return problems.empty(); }
  // vocabolo, and so the word-list programs, work with the files as they are.
  bool usable() const { return problems.size() == tolerated; }
};

CheckResult checkDictionary(const DictionaryFiles& files);

// Reads the files of `directory`; throws std::runtime_error when one that is
// there cannot be read or is not a regular file ("... is a FIFO, not a file").
// Every open is made so that it cannot block.
DictionaryFiles readDictionaryFiles(const std::filesystem::path& directory);

// The report in plain words, ending with the verdict.
std::string describe(const CheckResult& result);

}  // namespace vocabolo

// A key index in a fresh directory, with helpers that read the index and
// control files straight from the disk, so that the tests see what the
// program leaves there rather than what it holds in memory.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/trap.h"
#include "store/control_record.h"
#include "store/data_files.h"
#include "store/index_node.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "tests/support/temp_dir.h"

namespace vocabolo::testing {

// Records every failure and skips the failed step.
class RecordingHandler : public ErrorHandler {
 public:
  Outcome handle(const RunTimeError& error, int location) override {
    seen.emplace_back(error.code(), location);
    return Outcome::Skip;
  }
  std::vector<std::pair<int, int>> seen;  // code, location
};

// An entry record that holds only its English word, the key.
inline std::string record(std::string_view key) {
  return padded(key, 468);
}

// Adds the key with that entry record, as the Add screen does.
inline bool addEntry(KeyIndex& index, IndexState& state, std::string_view key) {
  state.searchKey = padded(key, kKeyLength);
  return index.insertKey(record(key));
}

// Whether a Get of the key finds an active entry.
inline bool keyFound(KeyIndex& index, IndexState& state, std::string_view key) {
  state.searchKey = padded(key, kKeyLength);
  index.findKey();
  return state.keyFound;
}

struct NamedChange {
  const char* name;
  std::function<void()> make;
};

// One change of each kind, each made through `index` as it stands when the
// change is made, in an order that starts from an empty dictionary: an Add
// to the empty tree and another, an import, new texts under the same key, a
// key changed, a deletion, and the control record saved with other counts.
inline std::vector<NamedChange> oneChangeOfEachKind(std::unique_ptr<KeyIndex>& index,
                                                    IndexState& state) {
  return {
      {"insertKey into an empty tree", [&] { EXPECT_TRUE(addEntry(*index, state, "M")); }},
      {"insertKey", [&] { EXPECT_TRUE(addEntry(*index, state, "F")); }},
      {"importEntries", [&] { EXPECT_TRUE(index->importEntries(record("T") + record("B"))); }},
      {"replaceEntry",
       [&] { EXPECT_TRUE(index->replaceEntry(2, padded("F", kKeyLength) + "new texts", 0)); }},
      {"changeKey",
       [&] {
         ASSERT_TRUE(keyFound(*index, state, "B"));
         state.searchKey = padded("C", kKeyLength);
         EXPECT_EQ(index->changeKey(padded("B", kKeyLength), record("C"), 0),
                   KeyIndex::KeyChange::Moved);
       }},
      {"deleteKey",
       [&] {
         ASSERT_TRUE(keyFound(*index, state, "T"));
         EXPECT_TRUE(index->deleteKey());
       }},
      {"saveControlRecord with other counts",
       [&] {
         --state.activeCount;
         index->saveControlRecord();
       }},
  };
}

class IndexFixture {
 public:
  void openIndex(int cacheSize, ControlFileUse use = ControlFileUse::KeepOpen) {
    index = std::make_unique<KeyIndex>(files, trap, state, cacheSize);
    index->openIndex(use);
  }

  // Adds a key as the Add screen does and returns its node.
  std::int16_t insert(std::string_view key) {
    state.searchKey = padded(key, kKeyLength);
    index->insertKey();
    index->saveControlRecord();
    return state.currentNode;
  }

  // Every active node with the key, in the order findKey and findKeyFrom
  // step through them.
  std::vector<int> findAll(std::string_view key) {
    std::vector<int> nodes;
    state.searchKey = padded(key, kKeyLength);
    index->findKey();
    while (state.keyFound) {
      nodes.push_back(state.currentNode);
      state.currentNode = state.foundRight;
      index->findKeyFrom();
    }
    return nodes;
  }

  bool remove(std::string_view key, std::int16_t node) {
    state.searchKey = padded(key, kKeyLength);
    state.currentNode = node;
    return index->deleteKey();
  }

  IndexNode node(int n) const {
    const std::string bytes = dir.read(kIndexFileName);
    const std::size_t at = static_cast<std::size_t>(n - 1) * kNodeLength;
    return decodeIndexNode(at < bytes.size() ? std::string_view(bytes).substr(at, kNodeLength)
                                             : "");
  }

  ControlValues control() const { return decodeControlRecord(dir.read(kControlFileName)); }

  // The keys reachable from the file's root, in tree order (trailing blanks
  // dropped); a deleted node on the way is marked with a '*'.
  std::vector<std::string> keysInOrder() const {
    std::vector<std::string> keys;
    walk(control().rootNode, keys, 0);
    return keys;
  }

  // The node cache holds exactly the file's first nodes.
  void expectCacheEqualsFile() const {
    const std::string& cached = index->nodeCache().images();
    std::string bytes = dir.read(kIndexFileName);
    bytes.resize(cached.size(), '\0');
    EXPECT_TRUE(cached == bytes) << "the node cache differs from the index file";
  }

  TempDir dir;
  PosixFileSystem files;
  Trap trap;
  IndexState state;
  std::unique_ptr<KeyIndex> index;

 private:
  void walk(int n, std::vector<std::string>& keys, int depth) const {
    if (n == 0 || depth > 100) return;
    const IndexNode here = node(n);
    walk(here.left, keys, depth + 1);
    std::string key = here.key.substr(0, here.key.find_last_not_of(' ') + 1);
    keys.push_back(here.status == kNodeActive ? key : key + "*");
    walk(here.right, keys, depth + 1);
  }
};

// Little-endian bytes of a node, for files written by hand.
inline std::string nodeBytes(std::int16_t left, std::int16_t right, std::string_view key,
                             char status = kNodeActive) {
  IndexNode node;
  node.left = left;
  node.right = right;
  node.key = std::string(key);
  node.status = status;
  return encodeIndexNode(node);
}

inline std::string controlBytes(std::int16_t root, std::int16_t nodesUsed, std::int16_t active) {
  std::string record;
  encodeControlRecord({root, nodesUsed, active}, record);
  return record;
}

}  // namespace vocabolo::testing

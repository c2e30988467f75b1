/*
 * Keeps the key index and the entry file in step while a test adds or deletes entries. The two
 * share state_: the index works from its searchKey, and its currentNode is also the record number
 * in the entry file.
 */
#include "tests/support/test_dictionary.h"

#include "store/data_files.h"

namespace vocabolo::testing {

TestDictionary::TestDictionary()
    : files_(posixFiles_),
      entryFile_(files_.openOrCreate(kEntryFileName), table_.recordLength()),
      index_(files_, trap_, state_, kFilingNodeCacheSize),
      record_(table_) {
  index_.openIndex();
}

std::int16_t TestDictionary::add(const EntryTexts& entry) {
  record_.clearToBlanks();
  for (std::size_t i = 0; i < entry.size(); ++i)
    record_.putField(static_cast<int>(i) + 1, entry[i]);
  state_.searchKey = padded(entry.empty() ? "" : entry[0], kKeyLength);
  index_.insertKey();
  index_.saveControlRecord();
  // Must follow insertKey(), which settles the node this record goes to.
  entryFile_.write(state_.currentNode, record_.bytes());
  return state_.currentNode;
}

bool TestDictionary::removeCurrent() {
  if (!index_.deleteKey()) return false;
  index_.saveControlRecord();
  record_.blank();
  entryFile_.write(state_.currentNode, record_.bytes());
  return true;
}

bool TestDictionary::remove(const std::string& key, int match) {
  state_.searchKey = padded(key, kKeyLength);
  index_.findKey();
  // Steps on match - 1 times: for match 3, two further searches, each from the right of the last
  // find.
  for (int k = 1; k < match && state_.keyFound; ++k) {
    state_.currentNode = state_.foundRight;
    index_.findKeyFrom();
  }
  return state_.keyFound && removeCurrent();
}

bool TestDictionary::removeAt(std::int16_t position) {
  entryFile_.read(position, record_.bytes());
  // The key comes from the record itself; the position tells equal keys apart.
  state_.searchKey = record_.takeField(1);
  state_.currentNode = position;
  return removeCurrent();
}

}  // namespace vocabolo::testing

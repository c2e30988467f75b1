// The key index: an unbalanced binary search tree on disk, one 25-byte node
// per entry in "VOCABOLO.ISI", with its root and counts in the control record
// of "VOCABOLO.MAP". Node n belongs to entry record n. Equal keys are kept in
// insertion order along right links; a deleted node is unlinked and stays in
// the file marked 'D'.
//
// The operations work on the shared IndexState, as the screens that call them
// do: insertKey adds searchKey and leaves its node in currentNode; findKey and
// findKeyFrom set keyFound, currentNode and foundRight; deleteKey removes
// currentNode (whose key is searchKey). Every file step runs inside the trap
// with its location code. A walk that runs longer than the tree can be, or
// meets a link outside the index, is an internal error (code 51).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/trap.h"
#include "store/index_node.h"
#include "store/record_file.h"

namespace vocabolo {

inline constexpr int kFilingNodeCacheSize = 1;
inline constexpr int kReportNodeCacheSize = 400;
inline constexpr std::int32_t kMaxNodeNumber = 32767;

struct IndexState {
  std::string searchKey = std::string(kKeyLength, ' ');  // 20 characters, blank-padded
  std::int16_t currentNode = 0;
  bool keyFound = false;
  std::int16_t foundRight = 0;
  std::int16_t rootNode = 0;
  std::int16_t nodesUsed = 0;
  std::int16_t activeCount = 0;
  // nodesUsed + 1; wider than the rest so that a full index is refused
  // (numeric overflow) before anything is written.
  std::int32_t nextNode = 1;
};

// How the control file is used: the filing program keeps it open and writes
// it; the report opens it only to read the control record, then closes it.
enum class ControlFileUse { KeepOpen, ReadAndClose };

class KeyIndex {
 public:
  KeyIndex(FileSystem& files, Trap& trap, IndexState& state, int nodeCacheSize);
  ~KeyIndex();

  // Resets the index state, opens the control and index files (created when
  // missing), fills the node cache, and loads the control record unless the
  // index file is empty.
  void openIndex(ControlFileUse use = ControlFileUse::KeepOpen);
  // Reads the control record again (report: open, read, close).
  void reloadControlRecord();
  void close();
  bool isOpen() const { return index_ != nullptr; }

  void insertKey();
  void findKey();
  void findKeyFrom();
  // False (nothing changed) when currentNode is not on searchKey's search
  // path; the caller tells the user "NOT FOUND".
  bool deleteKey();
  void saveControlRecord();

  // Nodes in the index file: its length / 25, rounded to the nearest whole.
  std::int64_t nodesInFile();
  // Node reads taken from the file (not the cache), for measurements.
  std::uint64_t fileNodeReads() const { return fileNodeReads_; }

 private:
  IndexNode readNode(std::int32_t n, bool fromCache, int location);
  void writeNode(std::int32_t n, const IndexNode& node, int location);
  void loadControlRecordFromOpenFile();
  void checkLink(std::int32_t link) const;
  void checkSteps(std::int64_t steps) const;

  FileSystem& files_;
  Trap& trap_;
  IndexState& state_;
  int nodeCacheSize_;
  ControlFileUse controlUse_ = ControlFileUse::KeepOpen;
  std::unique_ptr<RecordFile> index_;
  std::unique_ptr<RecordFile> control_;
  std::string controlBuffer_ = std::string(56, '\0');
  std::vector<std::string> cache_;  // node images 1..size (index 0 unused)
  std::uint64_t fileNodeReads_ = 0;
};

}  // namespace vocabolo

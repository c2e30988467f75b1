// The key index: an unbalanced binary search tree on disk, one 25-byte node
// per entry in "VOCABOLO.ISI", with its root and counts in the control record
// of "VOCABOLO.MAP". Node n belongs to entry record n. Equal keys are kept in
// insertion order along right links; a deleted node is unlinked and stays in
// the file marked 'D' with its old links and key.
//
// The operations work on the shared IndexState, as the screens that call them
// do: insertKey adds searchKey and leaves its node in currentNode; findKey and
// findKeyFrom set keyFound, currentNode and foundRight; deleteKey removes
// currentNode (whose key is searchKey). searchKey is used as its first 20
// characters, blank-padded.
//
// Every file step runs inside the trap with its location code, and so do the
// checks against damaged files: a walk longer than the tree can be (links in
// a circle), a link outside 1..nodesUsed, a control record that cannot
// belong to the index file (an empty tree that counts active entries among
// them), or an entry record that a new entry would fill but that already
// holds one, is an internal error (code 51), never a hang or a lost entry.
// A walk that the handler skips writes nothing. What openIndex refuses is
// refused before a missing file is created (store/opening_check.h).
//
// What a stop leaves. Every change (insertKey, deleteKey, changeKey,
// importEntries, replaceEntry, and a control record saved with new counts)
// is one JournaledChange (store/journaled_change.h), made through the
// journal VOCABOLO.JNL by the ChangeJournal, whose numbered promise is set
// out in store/change_journal.cpp: a stop at any instant, even inside one
// write, leaves the dictionary before the change or after it, never half
// changed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/change_lock.h"
#include "platform/file_system.h"
#include "platform/trap.h"
#include "store/control_record.h"
#include "store/data_files.h"
#include "store/index_files.h"
#include "store/index_node.h"
#include "store/journal_format.h"
#include "store/journaled_change.h"
#include "store/node_cache.h"
#include "store/opening_check.h"
#include "store/record_file.h"
#include "store/store_locations.h"

namespace vocabolo {

inline constexpr int kFilingNodeCacheSize = 1;
inline constexpr int kReportNodeCacheSize = 400;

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

class KeyIndex {
 public:
  KeyIndex(FileSystem& files, Trap& trap, IndexState& state, int nodeCacheSize);
  ~KeyIndex();
  KeyIndex(const KeyIndex&) = delete;
  KeyIndex& operator=(const KeyIndex&) = delete;

  // Resets the index state, opens the control and index files (created when
  // missing), finishes a change that a stop left (its journal), fills the
  // node cache, and loads the control record unless the index file is empty
  // (then numbering starts at 1).
  void openIndex(ControlFileUse use = ControlFileUse::KeepOpen);
  // Reads rootNode, nodesUsed and activeCount from the control record again
  // (all 0 while the index file is empty); nextNode is left alone.
  void reloadControlRecord();
  // The entry file whose records insertKey and deleteKey write with the
  // index; openIndex also finishes a stopped change's entry records through
  // it. Without one (the report, which only reads) those are written
  // through a file opened for the moment. Dropped by close().
  void attachEntryFile(RecordFile* entryFile) { files_.attachEntryFile(entryFile); }
  // The lock the index takes around each change it makes, and around the
  // finishing of one a stop left, so that readers beside it never read a
  // change half made (platform/directory_lock.h). None: no reader is kept
  // out (tests, a reader's own index).
  void setChangeLock(ChangeLock* lock) { journal_.setChangeLock(lock); }
  // The last change was not made because the wait for the readers was given
  // up (the user chose not to wait): nothing of it was written, and the
  // operation returned as for a skipped step.
  bool changeGivenUp() const { return journal_.changeGivenUp(); }
  void close();
  bool isOpen() const { return files_.isOpen(); }

  // Adds searchKey as a new active node, numbered nextNode (1 when the tree
  // is empty), and saves the control record with it (the caller's save that
  // follows writes the same bytes). Given `entryRecord` and an attached entry
  // file, it also writes the entry as record currentNode, at `entryLocation`.
  // A full index (nextNode past kMaxEntries) is a numeric overflow (code 6) and
  // nothing is written. False when the handler skipped a step: nothing is
  // stored and currentNode is unchanged.
  bool insertKey(std::string_view entryRecord = {}, int entryLocation = loc::kInsertWriteNode);
  void findKey();
  // The search of findKey, from currentNode instead of the root.
  void findKeyFrom();
  // Unlinks currentNode, marks it 'D', counts one entry less and saves the
  // control record; with an attached entry file it also blanks the entry
  // record (zero bytes), at `entryLocation`. False (nothing changed) when
  // currentNode is not on searchKey's search path: the caller tells the user
  // "NOT FOUND"; also false when the handler skipped a step, and nothing of
  // the deletion stands. On an empty tree the files are closed and the
  // program ends (ProgramEnd).
  bool deleteKey(int entryLocation = loc::kDeleteWriteNode);
  // Writes rootNode, nodesUsed and activeCount to the control record, as a
  // change of its own when they differ from what the file holds; nothing is
  // written when they are the same (after insertKey, deleteKey and
  // changeKey they are).
  void saveControlRecord();
  // Writes entry record n in place, as one change: a stop leaves the old
  // entry or the new one. Needs an attached entry file. False when the
  // handler skipped a step: the record holds what it held.
  bool replaceEntry(std::int32_t n, std::string_view record, int location);

  // Change with a new key, in one operation: the entry of currentNode,
  // whose key is `oldKey`, moves to a new node under searchKey, and the files
  // hold the same bytes as after insertKey with `entryRecord` and then
  // deleteKey of the old node: the new node is numbered nextNode, the old one
  // is unlinked and marked 'D', its record blanked, the active count kept.
  // Every write goes through one journal, so that a stop leaves the entry
  // under its old key or its new one, never both nor neither. Needs an
  // attached entry file. Moved: currentNode is the new node.
  // OldKeptNotFound: the old node is not on oldKey's search path, so only
  // the insertion is made (the caller tells the user "NOT FOUND");
  // currentNode is the new node. NotWritten: the handler skipped a step and
  // nothing of the change stands; currentNode is unchanged.
  // searchKey is left as it was.
  enum class KeyChange { Moved, OldKeptNotFound, NotWritten };
  KeyChange changeKey(std::string_view oldKey, std::string_view entryRecord, int entryLocation);

  // Adds whole entry records (CP437 bytes, the key in field 1), back to back
  // in `records` (a whole number of them, else code 63), as new active
  // entries, numbered in their own order as Add numbers them: the first gets
  // nextNode (1 when the tree is empty), the next one more. Only the links
  // differ from adding them one by one: they are made as if the middle of
  // the sorted new keys came first, then the middle of each half, each
  // walking the tree as it stands, so that a sorted list makes a shallow
  // tree; equal keys are linked one after the other in their own order.
  // Needs an attached entry file. One change, all or nothing: the journal
  // keeps only the records in use it writes over (the old nodes given new
  // links, the control record) and the files' lengths, and the entries and
  // new nodes are written once, beyond the old ends, the entries' disk space
  // taken first; the entries straight from `records`, so that the import
  // costs little memory beyond them. More entries than the index can number
  // is a numeric overflow (code 6) and nothing is written. False when
  // nothing was stored (the handler skipped a step).
  bool importEntries(std::string records);
  // Every node reached from the root, in key order: equal keys in the order
  // findKey and findKeyFrom step through them.
  std::vector<std::int16_t> nodesInKeyOrder();

  // Nodes in the index file: its length / 25, rounded to the nearest whole.
  std::int64_t nodesInFile();
  const NodeCache& nodeCache() const { return files_.cache(); }

  // For measurements: node reads taken from the file (one system read
  // each) and from the cache.
  std::uint64_t fileNodeReads() const { return fileNodeReads_; }
  std::uint64_t cacheNodeReads() const { return cacheNodeReads_; }
  // True while a change whose step was skipped is not put back yet: its
  // journal is left for the next operation, or the next opening, to put back.
  bool hasUnfinishedWrites() const { return journal_.hasUnfinishedChange(); }

 private:
  enum class Removal { Removed, NotOnPath, NotWritten };
  // Where the deletion's walk found its node, and the nodes above it.
  struct TargetPath;
  // The tree of an import, linked in memory.
  struct ImportTree;

  // insertKey's walk and writes, into `change`: the counts of the control
  // record it leaves (the new node is nodesUsed); none when the handler
  // skipped a step.
  std::optional<ControlValues> addKey(JournaledChange& change, std::string_view entryRecord,
                                      int entryLocation);
  // The node under which `key` goes (0 in an empty tree), its copy in `parent`.
  std::int32_t leafAbove(const JournaledChange& change, const std::string& key, IndexNode& parent);
  // deleteKey's walk and writes, into `change`; Removed: `counts` are the
  // control record it leaves. The counts in the state are reloaded from the
  // control record (as the change leaves it) whatever the outcome.
  Removal removeKey(JournaledChange& change, int entryLocation, ControlValues& counts);
  TargetPath walkToTarget(const JournaledChange& change, const std::string& key,
                          std::int32_t target);
  // The first node without a left child on the way left from `from`, its
  // copy in `node`.
  std::int32_t leftmostFrom(const JournaledChange& change, std::int32_t from,
                            const TargetPath& path, IndexNode& node);
  // importEntries' reading and linking, all in memory.
  void linkImport(std::string_view records, ImportTree& tree);
  // Makes a change that stores new nodes; once it is made, the state takes
  // its counts, the last node handed out being counts.nodesUsed.
  bool commitNewNodes(JournaledChange& change, const ControlValues& counts);
  void writeNode(JournaledChange& change, std::int32_t n, const IndexNode& node, int location);
  void writeCounts(JournaledChange& change, const ControlValues& counts);

  // The entry record a new entry is about to fill must be blank (zero
  // bytes, or past the end of the file) or cut short by the file's end:
  // anything else is an entry that the index cannot account for, code 51,
  // and nothing is written.
  void requireFreeEntryRecord(std::int32_t n);
  // The same for records first..last, which an import fills; those past the
  // end of the file are not read.
  void requireFreeEntryRecords(std::int32_t first, std::int32_t last);
  void closeIndexFiles();
  // Node n as the files hold it: from the cache when asked and it covers
  // n, else from the file.
  void readNode(std::int32_t n, bool fromCache, IndexNode& node);
  // Node n as `change` leaves it: what it writes there, else as the files
  // hold it.
  void readNode(const JournaledChange& change, std::int32_t n, bool fromCache, IndexNode& node) {
    if (const std::optional<std::string_view> changed = change.find(JournalFile::Index, n)) {
      decodeIndexNode(*changed, node);
    } else {
      readNode(n, fromCache, node);
    }
  }
  // Loads rootNode, nodesUsed and activeCount when the index file holds
  // nodes, else sets them to 0; the control record and the nodes as
  // `change` leaves them, when given. Throws 51 for a record that cannot be.
  void loadControlRecord(const JournaledChange* change = nullptr);
  // 0 (no child) or a node handed out; anything else is code 51.
  void checkLink(std::int32_t link) const;

  Trap& trap_;
  IndexState& state_;
  int nodeCacheSize_;
  IndexFiles files_;
  ChangeJournal journal_;
  std::string image_;  // the node last read from the file
  IndexNode node_;     // the node the walks look at
  std::uint64_t fileNodeReads_ = 0;
  std::uint64_t cacheNodeReads_ = 0;
};

}  // namespace vocabolo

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
// A stop at any point, even inside one write, leaves a whole dictionary.
// Every change (insertKey, deleteKey, changeKey, importEntries, replaceEntry
// and a control record saved with new counts) first puts down its journal
// (store/write_journal.h): the files' lengths and what each record it writes
// in use holds, on the disk, name and all, before anything else is written.
// Then come its writes, in any order: new nodes and records beyond the
// files' ends, and the records in use. Once they are on the disk the
// journal is removed, and the change is made. A stop before that is put
// back by the next openIndex, on these files only: the records as they
// were, the files cut back to their old lengths. Should the handler skip a
// step of a change, the index puts it back at once, and, should that fail
// too, before its next operation, doing nothing else until it is done.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/file_system.h"
#include "platform/trap.h"
#include "store/control_record.h"
#include "store/index_node.h"
#include "store/node_cache.h"
#include "store/opening_check.h"
#include "store/record_file.h"
#include "store/store_locations.h"
#include "store/write_journal.h"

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
  void attachEntryFile(RecordFile* entryFile) { entryFile_ = entryFile; }
  // The lock the index takes around each change it makes, and around the
  // finishing of one a stop left, so that readers beside it never read a
  // change half made (platform/directory_lock.h). None: no reader is kept
  // out (tests, a reader's own index).
  void setChangeLock(ChangeLock* lock) { changeLock_ = lock; }
  void close();
  bool isOpen() const { return index_ != nullptr; }

  // Adds searchKey as a new active node, numbered nextNode (1 when the tree
  // is empty), and saves the control record with it (the caller's save that
  // follows writes the same bytes). Given `entryRecord` and an attached entry
  // file, it also writes the entry as record currentNode, at `entryLocation`.
  // A full index (nextNode past 32767) is a numeric overflow (code 6) and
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
  const NodeCache& nodeCache() const { return cache_; }

  // For measurements: node reads taken from the file and from the cache, and
  // the system reads of the index file since it was opened.
  std::uint64_t fileNodeReads() const { return fileNodeReads_; }
  std::uint64_t cacheNodeReads() const { return cacheNodeReads_; }
  std::uint64_t indexSystemReads() const { return index_ ? index_->systemReads() : 0; }
  // True while a change whose step was skipped is not put back yet: its
  // journal is left for the next operation, or the next opening, to put back.
  bool hasUnfinishedWrites() const { return journalLeft_; }

 private:
  enum class Commit { Done, NotWritten };
  enum class Removal { Removed, NotOnPath, NotWritten };
  // Whole records written in one piece from a buffer the caller holds: an
  // import's entries and its new nodes.
  struct RecordRun {
    JournalFile file;
    std::int32_t first;
    std::string_view records;
    int location;
  };
  // deleteKey, telling a node off its key's path from a skipped step.
  Removal removeKey(int entryLocation);
  // While a key change plans its writes, the last one planned for record n
  // of `file`, which the reads see in place of the file's; else null.
  const JournalWrite* plannedWrite(JournalFile file, std::int32_t n) const;
  // The change lock held while it is alive: taken by take(), which a failure
  // of the lock (readers that do not let go) leaves to throw inside a step.
  class ChangeHold {
   public:
    explicit ChangeHold(ChangeLock* lock) : lock_(lock) {}
    ~ChangeHold() {
      if (held_) lock_->endChange();
    }
    ChangeHold(const ChangeHold&) = delete;
    ChangeHold& operator=(const ChangeHold&) = delete;
    void take() {
      if (lock_ == nullptr || held_) return;
      lock_->beginChange();
      held_ = true;
    }

   private:
    ChangeLock* lock_;
    bool held_ = false;
  };
  // Makes one change: its journal, its writes, the journal removed (each
  // record written once). NotWritten: nothing of it stands (a skipped step;
  // what was written is put back).
  Commit commit(std::vector<JournalWrite> writes, const std::vector<RecordRun>& runs = {});
  Commit commitNow(const std::vector<JournalWrite>& writes, const std::vector<RecordRun>& runs);
  // Commits the writes that store new nodes; once they are made, the index
  // state takes the counts of their control record, the last node handed
  // out being counts.nodesUsed. False when nothing was stored.
  bool commitNewNodes(std::vector<JournalWrite> writes, const ControlValues& counts,
                      const std::vector<RecordRun>& runs = {});
  // The journal of a change, on the disk with its name before it returns.
  void writeJournal(const std::vector<JournalWrite>& writes, const std::vector<RecordRun>& runs);
  // The change's writes, each in its step; false when one was skipped.
  bool makeWrites(const std::vector<JournalWrite>& writes, const std::vector<RecordRun>& runs);
  // Puts back the change whose journal is left, and removes the journal;
  // false when a step was skipped and it is still there.
  bool putBack();
  // No change left half made, putting it back first if need be.
  bool settled() { return !journalLeft_ || putBack(); }
  // At opening: finishes the change a journal left (put back, or, for an
  // earlier version's journal, made), or drops a journal that is not whole.
  void finishInterruptedOperation(const OpeningCheck& check);
  // The records a journal names as they were, the files at their old lengths.
  void undo(const Journal& journal);
  // The files' lengths now, by JournalFile.
  std::array<std::uint64_t, kJournalFiles> fileLengths();
  // Record n of a file as it stands now (zero bytes past its end).
  void currentRecord(JournalFile file, std::int32_t n, std::string& record);
  // The entry record a new entry is about to fill must be blank (zero
  // bytes, or past the end of the file) or cut short by the file's end:
  // anything else is an entry that the index cannot account for, code 51,
  // and nothing is written.
  void requireFreeEntryRecord(std::int32_t n);
  // The same for records first..last, which an import fills; those past the
  // end of the file are not read.
  void requireFreeEntryRecords(std::int32_t first, std::int32_t last);
  // Writes writes[from] (its old contents when `old`), and those right after
  // it that go to the records that follow it in the same file, up to a
  // megabyte, in one write; returns where the run ends. Thousands of records
  // cost a few system calls, not one each.
  std::size_t applyRun(const std::vector<JournalWrite>& writes, std::size_t from, bool old);
  // Whole records from `first` on, in one write.
  void writeRecords(JournalFile file, std::int32_t first, std::string_view records);
  void truncateFile(JournalFile file, std::uint64_t length);
  void syncFiles();
  std::string controlImage(const ControlValues& values) const;
  void closeIndexFiles();
  RecordFile& indexFile();
  std::unique_ptr<RecordFile> openControlFile();
  void readNode(std::int32_t n, bool fromCache, IndexNode& node);
  // Loads rootNode, nodesUsed and activeCount when the index file holds
  // nodes, else sets them to 0. Throws 51 for a record that cannot be.
  void loadControlRecord();
  // 0 (no child) or a node handed out; anything else is code 51.
  void checkLink(std::int32_t link) const;

  FileSystem& files_;
  Trap& trap_;
  IndexState& state_;
  int nodeCacheSize_;
  std::unique_ptr<RecordFile> index_;
  std::unique_ptr<RecordFile> control_;  // null unless kept open
  RecordFile* entryFile_ = nullptr;      // attached by the caller, not owned
  ChangeLock* changeLock_ = nullptr;     // not owned
  bool journalLeft_ = false;             // a change neither made nor put back
  // Set while a key change runs its insertion and deletion: commit() adds
  // their writes here instead of making them.
  std::vector<JournalWrite>* planned_ = nullptr;
  std::string controlBuffer_ = std::string(kControlRecordLength, '\0');
  NodeCache cache_;
  std::string image_;  // the node last read from the file
  IndexNode node_;     // the node the walks look at
  std::uint64_t fileNodeReads_ = 0;
  std::uint64_t cacheNodeReads_ = 0;
};

}  // namespace vocabolo

// The tree operations of the key index: insertKey, findKey, findKeyFrom and
// deleteKey. Each change fills one JournaledChange, and each walk reads the
// tree as that change leaves it. Opening, the control record and node reads
// are in key_index.cpp.
#include <algorithm>
#include <vector>

#include "platform/run_time_error.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "store/store_locations.h"

namespace vocabolo {

namespace {

[[noreturn]] void linksInACircle() {
  throw RunTimeError(err::kInternal, "index links run in a circle");
}

// Counts the nodes a walk visits. In a tree of nodesUsed nodes no walk is
// longer than that, so one step more means the links run in a circle.
class WalkLimit {
 public:
  explicit WalkLimit(std::int32_t nodesUsed) : limit_(nodesUsed) {}
  void step() {
    if (++steps_ > limit_) linksInACircle();
  }

 private:
  std::int32_t limit_;
  std::int32_t steps_ = 0;
};

}  // namespace

// The deletion's target as its walk found it: the node, its parent (0 at
// the root) with the side taken from it, and the nodes above it, to which a
// link from below would be a circle that the relinking closes for good.
struct KeyIndex::TargetPath {
  bool found = false;  // false: the target is not on the key's search path
  std::int32_t target = 0;
  IndexNode node;
  std::int32_t parent = 0;
  IndexNode parentNode;
  bool fromLeft = false;
  std::vector<std::int32_t> above;

  bool onPath(std::int32_t n) const {
    return n == target || std::find(above.begin(), above.end(), n) != above.end();
  }
};

bool KeyIndex::insertKey(std::string_view entryRecord, int entryLocation) {
  if (!journal_.settled()) return false;
  JournaledChange change(journal_);
  const std::optional<ControlValues> counts = addKey(change, entryRecord, entryLocation);
  return counts && commitNewNodes(change, *counts);
}

std::optional<ControlValues> KeyIndex::addKey(JournaledChange& change, std::string_view entryRecord,
                                              int entryLocation) {
  const std::string key = padded(state_.searchKey, kKeyLength);
  // An empty tree numbers its nodes from 1 again, over old deleted ones,
  // whose nodes and records the journal keeps.
  const bool restart = state_.rootNode == 0;
  const std::int32_t number = restart ? 1 : state_.nextNode;
  std::int32_t parent = 0;  // 0: the new node is the root
  IndexNode parentNode;
  const bool walked = trap_.step(loc::kInsertWalk, [&] {
    // Only a tree that holds nodes can be full.
    if (!restart && state_.nextNode > kMaxEntries) {
      throw RunTimeError(err::kOverflow, "the index is full");
    }
    parent = leafAbove(change, key, parentNode);
  });
  if (!walked) return std::nullopt;  // a skipped walk writes nothing

  // The record the new entry will fill holds nothing yet, or the index has
  // lost count of an entry there (a root zeroed, an index cut short), and
  // the entry would be written over it.
  if (!trap_.step(loc::kInsertWalk, [&] { requireFreeEntryRecord(number); })) return std::nullopt;

  // Stored when the record holds the entry, the node its key, the control
  // record counts it and the parent links it: all, or none.
  const ControlValues counts{static_cast<std::int16_t>(restart ? number : state_.rootNode),
                             static_cast<std::int16_t>(number),
                             static_cast<std::int16_t>((restart ? 0 : state_.activeCount) + 1)};
  if (files_.entryFile() != nullptr && !entryRecord.empty()) {
    change.write(JournalFile::Entry, number, std::string(entryRecord), entryLocation);
  }
  IndexNode fresh;
  fresh.key = key;
  writeNode(change, number, fresh, loc::kInsertWriteNode);
  writeCounts(change, counts);
  if (parent != 0) {
    const bool right = compareKeys(key, parentNode.key) >= 0;
    (right ? parentNode.right : parentNode.left) = static_cast<std::int16_t>(number);
    writeNode(change, parent, parentNode, loc::kInsertWalk);
  }
  return counts;
}

std::int32_t KeyIndex::leafAbove(const JournaledChange& change, const std::string& key,
                                 IndexNode& parent) {
  std::int32_t current = state_.rootNode;
  checkLink(current);
  WalkLimit limit(state_.nodesUsed);
  while (current != 0) {
    limit.step();
    readNode(change, current, true, node_);
    // Equal keys go right, so they stay in insertion order.
    const std::int16_t link = compareKeys(key, node_.key) >= 0 ? node_.right : node_.left;
    if (link == 0) {
      parent = node_;
      return current;
    }
    checkLink(link);
    current = link;
  }
  return 0;
}

bool KeyIndex::commitNewNodes(JournaledChange& change, const ControlValues& counts) {
  if (!change.commit()) return false;
  state_.rootNode = counts.rootNode;
  state_.currentNode = counts.nodesUsed;
  state_.activeCount = counts.activeCount;
  state_.nodesUsed = counts.nodesUsed;
  state_.nextNode = counts.nodesUsed + 1;
  return true;
}

void KeyIndex::findKey() {
  state_.currentNode = state_.rootNode;
  findKeyFrom();
}

void KeyIndex::findKeyFrom() {
  const std::string key = padded(state_.searchKey, kKeyLength);
  state_.keyFound = false;
  if (!journal_.settled()) return;  // nothing is found in a tree half changed
  // A skipped walk finds nothing, and leaves currentNode where it stopped.
  trap_.attempt(loc::kFindReadNode, [&] {
    state_.keyFound = false;
    WalkLimit limit(state_.nodesUsed);
    while (state_.currentNode != 0) {
      checkLink(state_.currentNode);
      limit.step();
      readNode(state_.currentNode, true, node_);
      state_.foundRight = node_.right;
      const int order = compareKeys(key, node_.key);
      // A deleted node with the key is passed to the right, where the later
      // equal keys are; any other node with the key is passed to the left.
      if (order == 0 && node_.status == kNodeActive) {
        state_.keyFound = true;
        return;
      }
      const bool right = order > 0 || (order == 0 && node_.status == kNodeDeleted);
      const std::int16_t next = right ? node_.right : node_.left;
      if (next == 0) return;  // currentNode stays at the last node examined
      state_.currentNode = next;
    }
  });
}

bool KeyIndex::deleteKey(int entryLocation) {
  if (!journal_.settled()) return false;
  JournaledChange change(journal_);
  ControlValues counts;
  if (removeKey(change, entryLocation, counts) != Removal::Removed || !change.commit()) {
    return false;
  }
  state_.rootNode = counts.rootNode;
  state_.activeCount = counts.activeCount;
  return true;
}

KeyIndex::Removal KeyIndex::removeKey(JournaledChange& change, int entryLocation,
                                      ControlValues& counts) {
  const std::string key = padded(state_.searchKey, kKeyLength);
  bool emptyTree = false;
  TargetPath path;
  const bool walked = trap_.step(loc::kDeleteWalk, [&] {
    // The control record, not memory, says where the tree is, and nodes come
    // from the file, not the cache: each as the change leaves it.
    loadControlRecord(&change);
    emptyTree = state_.rootNode == 0;
    if (!emptyTree) path = walkToTarget(change, key, state_.currentNode);
  });
  if (emptyTree) {
    close();
    throw ProgramEnd{};
  }
  if (!walked) return Removal::NotWritten;
  if (!path.found) return Removal::NotOnPath;

  // The subtree that takes the target's place. With two children the right
  // one moves up and the left one hangs under its leftmost node.
  const std::int16_t leftChild = path.node.left;
  const std::int16_t rightChild = path.node.right;
  if (leftChild != 0 && rightChild != 0) {
    std::int32_t leftmost = 0;
    IndexNode leftmostNode;
    if (!trap_.step(loc::kDeleteReadNode,
                    [&] { leftmost = leftmostFrom(change, rightChild, path, leftmostNode); })) {
      return Removal::NotWritten;  // nothing has been written yet
    }
    leftmostNode.left = leftChild;
    writeNode(change, leftmost, leftmostNode, loc::kDeleteWriteNode);
  }
  const std::int16_t replacement = rightChild == 0 ? leftChild : rightChild;
  counts = {state_.rootNode, state_.nodesUsed, static_cast<std::int16_t>(state_.activeCount - 1)};
  if (path.parent == 0) {
    counts.rootNode = replacement;
  } else {
    (path.fromLeft ? path.parentNode.left : path.parentNode.right) = replacement;
    writeNode(change, path.parent, path.parentNode, loc::kDeleteWriteNode);
  }
  // The node stays in the file, marked deleted, with its links and key. It
  // is neither the parent nor the leftmost node, so the walk's copy is what
  // the change leaves there.
  path.node.status = kNodeDeleted;
  writeNode(change, path.target, path.node, loc::kDeleteWriteNode);
  writeCounts(change, counts);
  if (files_.entryFile() != nullptr) {
    change.write(JournalFile::Entry, path.target, std::string(), entryLocation);
  }
  return Removal::Removed;
}

KeyIndex::TargetPath KeyIndex::walkToTarget(const JournaledChange& change, const std::string& key,
                                            std::int32_t target) {
  TargetPath path;
  path.target = target;
  std::int32_t n = state_.rootNode;
  WalkLimit limit(state_.nodesUsed);
  for (;;) {
    checkLink(n);
    limit.step();
    readNode(change, n, false, node_);
    const int order = compareKeys(key, node_.key);
    if (order == 0 && n == target) {
      checkLink(node_.left);
      checkLink(node_.right);
      if (path.onPath(node_.left) || path.onPath(node_.right)) linksInACircle();
      path.node = node_;
      path.found = true;
      return path;
    }
    // Equal keys of other nodes lie to the right, like greater ones.
    const bool left = order < 0;
    const std::int16_t child = left ? node_.left : node_.right;
    if (child == 0) return path;  // not on the search path
    path.parent = n;
    path.parentNode = node_;
    path.fromLeft = left;
    path.above.push_back(n);
    n = child;
  }
}

std::int32_t KeyIndex::leftmostFrom(const JournaledChange& change, std::int32_t from,
                                    const TargetPath& path, IndexNode& node) {
  std::int32_t leftmost = from;
  WalkLimit limit(state_.nodesUsed);
  for (;;) {
    limit.step();
    readNode(change, leftmost, false, node);
    if (node.left == 0) return leftmost;
    checkLink(node.left);
    if (path.onPath(node.left)) linksInACircle();
    leftmost = node.left;
  }
}

}  // namespace vocabolo

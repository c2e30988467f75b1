// The tree operations of the key index: insertKey, findKey, findKeyFrom and
// deleteKey. Opening, the control record and node I/O are in key_index.cpp.
#include <algorithm>
#include <vector>

#include "platform/run_time_error.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "store/store_locations.h"

namespace vocabolo {

namespace {

// Counts the nodes a walk visits. In a tree of nodesUsed nodes no walk is
// longer than that, so one step more means the links run in a circle.
class WalkLimit {
 public:
  explicit WalkLimit(std::int32_t nodesUsed) : limit_(nodesUsed) {}
  void step() {
    if (++steps_ > limit_) {
      throw RunTimeError(err::kInternal, "index links run in a circle");
    }
  }

 private:
  std::int32_t limit_;
  std::int32_t steps_ = 0;
};

}  // namespace

bool KeyIndex::insertKey(std::string_view entryRecord, int entryLocation) {
  if (!settled()) return false;
  const std::string key = padded(state_.searchKey, kKeyLength);
  std::int32_t parent = 0;  // 0: the new node is the root
  IndexNode parentNode;
  bool walked = false;
  trap_.step(loc::kInsertWalk, [&] {
    // An empty tree starts again at node 1, so only a tree that holds nodes
    // can be full.
    if (state_.rootNode != 0 && state_.nextNode > kMaxNodeNumber) {
      throw RunTimeError(err::kOverflow, "the index is full");
    }
    parent = 0;
    std::int32_t current = state_.rootNode;
    checkLink(current);
    WalkLimit limit(state_.nodesUsed);
    while (current != 0) {
      limit.step();
      readNode(current, true, node_);
      // Equal keys go right, so they stay in insertion order.
      const std::int16_t link = compareKeys(key, node_.key) >= 0 ? node_.right : node_.left;
      if (link == 0) {
        parent = current;
        parentNode = node_;
        break;
      }
      checkLink(link);
      current = link;
    }
    walked = true;
  });
  if (!walked) return false;  // a skipped walk writes nothing

  // The record the new entry will fill holds nothing yet, or the index has
  // lost count of an entry there (a root zeroed, an index cut short), and
  // the entry would be written over it.
  const std::int32_t planned = state_.rootNode == 0 ? 1 : state_.nextNode;
  bool free = false;
  trap_.step(loc::kInsertWalk, [&] {
    requireFreeEntryRecord(planned);
    free = true;
  });
  if (!free) return false;

  // An empty tree numbers its nodes from 1 again, over old deleted ones,
  // whose nodes and records the journal keeps.
  const bool restart = state_.rootNode == 0;
  const std::int32_t number = restart ? 1 : state_.nextNode;
  const bool withEntry = entryFile_ != nullptr && !entryRecord.empty();

  // Stored when the record holds the entry, the node its key, the control
  // record counts it and the parent links it: all, or none.
  const auto root = static_cast<std::int16_t>(restart ? number : state_.rootNode);
  const auto used = static_cast<std::int16_t>(number);
  const auto active = static_cast<std::int16_t>((restart ? 0 : state_.activeCount) + 1);
  IndexNode fresh;
  fresh.key = key;
  std::vector<JournalWrite> writes;
  if (withEntry) {
    writes.push_back({JournalFile::Entry, number, std::string(entryRecord), entryLocation});
  }
  writes.push_back({JournalFile::Index, number, encodeIndexNode(fresh), loc::kInsertWriteNode});
  writes.push_back(
      {JournalFile::Control, 1, controlImage({root, used, active}), loc::kSaveControlRecord});
  if (parent != 0) {
    const bool right = compareKeys(key, parentNode.key) >= 0;
    (right ? parentNode.right : parentNode.left) = static_cast<std::int16_t>(number);
    writes.push_back({JournalFile::Index, parent, encodeIndexNode(parentNode), loc::kInsertWalk});
  }
  return commitNewNodes(std::move(writes), {root, used, active});
}

bool KeyIndex::commitNewNodes(std::vector<JournalWrite> writes, const ControlValues& counts,
                              const std::vector<RecordRun>& runs) {
  if (commit(std::move(writes), runs) == Commit::NotWritten) return false;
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
  if (!settled()) return;  // nothing is found in a tree half changed
  trap_.step(loc::kFindReadNode, [&] {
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
  return removeKey(entryLocation) == Removal::Removed;
}

KeyIndex::Removal KeyIndex::removeKey(int entryLocation) {
  if (!settled()) return Removal::NotWritten;
  const std::string key = padded(state_.searchKey, kKeyLength);
  const std::int32_t target = state_.currentNode;
  bool emptyTree = false;
  bool walked = false;
  bool found = false;
  std::int32_t parent = 0;  // 0 while the target is the root
  IndexNode parentNode;
  bool fromLeft = false;  // the side taken from the parent
  IndexNode targetNode;

  // The nodes above the target: a link from below back to one of them is a
  // circle, which the relinking would close for good.
  std::vector<std::int32_t> path;
  const auto onPath = [&](std::int32_t n) {
    return n == target || std::find(path.begin(), path.end(), n) != path.end();
  };
  trap_.step(loc::kDeleteWalk, [&] {
    // The control file, not memory, says where the tree is; nodes come from
    // the file too.
    loadControlRecord();
    if (state_.rootNode == 0) {
      emptyTree = true;
      return;
    }
    parent = 0;
    path.clear();
    std::int32_t n = state_.rootNode;
    WalkLimit limit(state_.nodesUsed);
    for (;;) {
      checkLink(n);
      limit.step();
      readNode(n, false, node_);
      const int order = compareKeys(key, node_.key);
      if (order == 0 && n == target) {
        checkLink(node_.left);
        checkLink(node_.right);
        if (onPath(node_.left) || onPath(node_.right)) {
          throw RunTimeError(err::kInternal, "index links run in a circle");
        }
        targetNode = node_;
        found = true;
        walked = true;
        return;
      }
      // Equal keys of other nodes lie to the right, like greater ones.
      const bool left = order < 0;
      const std::int16_t child = left ? node_.left : node_.right;
      if (child == 0) {  // not on the search path
        walked = true;
        return;
      }
      parent = n;
      parentNode = node_;
      fromLeft = left;
      path.push_back(n);
      n = child;
    }
  });
  if (emptyTree) {
    close();
    throw ProgramEnd{};
  }
  if (!walked) return Removal::NotWritten;
  if (!found) return Removal::NotOnPath;

  // The subtree that takes the target's place. With two children the right
  // one moves up and the left one hangs under its leftmost node.
  std::vector<JournalWrite> writes;
  const std::int16_t leftChild = targetNode.left;
  const std::int16_t rightChild = targetNode.right;
  const std::int16_t replacement = rightChild == 0 ? leftChild : rightChild;
  if (leftChild != 0 && rightChild != 0) {
    std::int32_t leftmost = rightChild;
    IndexNode leftmostNode;
    bool reached = false;
    trap_.step(loc::kDeleteReadNode, [&] {
      leftmost = rightChild;
      WalkLimit limit(state_.nodesUsed);
      for (;;) {
        limit.step();
        readNode(leftmost, false, leftmostNode);
        if (leftmostNode.left == 0) break;
        checkLink(leftmostNode.left);
        if (onPath(leftmostNode.left)) {
          throw RunTimeError(err::kInternal, "index links run in a circle");
        }
        leftmost = leftmostNode.left;
      }
      reached = true;
    });
    if (!reached) return Removal::NotWritten;  // nothing has been written yet
    leftmostNode.left = leftChild;
    writes.push_back(
        {JournalFile::Index, leftmost, encodeIndexNode(leftmostNode), loc::kDeleteWriteNode});
  }

  std::int16_t root = state_.rootNode;
  if (parent == 0) {
    root = replacement;
  } else {
    (fromLeft ? parentNode.left : parentNode.right) = replacement;
    writes.push_back(
        {JournalFile::Index, parent, encodeIndexNode(parentNode), loc::kDeleteWriteNode});
  }
  // The node stays in the file, marked deleted, with its links and key. It
  // is neither the parent nor the leftmost node, so the walk's copy is what
  // the file holds.
  targetNode.status = kNodeDeleted;
  writes.push_back(
      {JournalFile::Index, target, encodeIndexNode(targetNode), loc::kDeleteWriteNode});
  const auto active = static_cast<std::int16_t>(state_.activeCount - 1);
  writes.push_back({JournalFile::Control, 1, controlImage({root, state_.nodesUsed, active}),
                    loc::kSaveControlRecord});
  if (entryFile_ != nullptr) {
    writes.push_back({JournalFile::Entry, target, std::string(), entryLocation});
  }
  if (commit(std::move(writes)) == Commit::NotWritten) return Removal::NotWritten;

  state_.rootNode = root;
  state_.activeCount = active;
  return Removal::Removed;
}

}  // namespace vocabolo

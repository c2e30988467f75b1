// importEntries: a whole word list added to the key index in one change.
// The tree is linked in memory first, with every node in use loaded from the
// index file (at most 32767 nodes of 25 bytes); then one JournaledChange is
// filled and made as any other: the entries and new nodes written in one
// piece each from the buffers that hold them, the old nodes' new links and
// the control record.
#include <algorithm>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "platform/run_time_error.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
#include "store/record_run.h"
#include "store/store_locations.h"

namespace vocabolo {

namespace {

// A key of 20 bytes as three numbers, its bytes in big-endian order, so that
// comparing the numbers in turn compares the bytes as unsigned codes, as
// compareKeys does: an import compares keys a million times.
struct PackedKey {
  std::uint64_t high = 0;
  std::uint64_t middle = 0;
  std::uint32_t low = 0;

  PackedKey() = default;
  explicit PackedKey(std::string_view key) {
    std::uint8_t bytes[kKeyLength] = {};
    for (std::size_t i = 0; i < key.size() && i < std::size_t(kKeyLength); ++i) {
      bytes[i] = static_cast<std::uint8_t>(key[i]);
    }
    for (int i = 0; i < 8; ++i) high = high << 8 | bytes[i];
    for (int i = 8; i < 16; ++i) middle = middle << 8 | bytes[i];
    for (int i = 16; i < kKeyLength; ++i) low = low << 8 | bytes[i];
  }
  auto operator<=>(const PackedKey&) const = default;
};
static_assert(kKeyLength == 20, "a packed key holds 20 bytes");

// A node as the linking sees it: its links and its key.
struct LinkNode {
  std::int16_t left = 0;
  std::int16_t right = 0;
  PackedKey key;
};

[[noreturn]] void brokenLinks(const std::string& what) {
  throw RunTimeError(err::kInternal, what);
}

// The order in which to link the new nodes (positions in `fresh`) so that a
// sorted list still makes a shallow tree: the keys are sorted, equal ones
// forming one group in their own order; the middle group comes first, then
// the middle group of each half, and so on. A group's keys follow one
// another, so they chain along right links in their own order. Positions
// are 32 bits wide: a list of 32767 rows needs little memory here.
std::vector<std::uint32_t> shallowLinkOrder(std::span<const LinkNode> fresh) {
  const auto keyAt = [&](std::uint32_t i) -> const PackedKey& { return fresh[i].key; };
  std::vector<std::uint32_t> sorted(fresh.size());
  std::iota(sorted.begin(), sorted.end(), std::uint32_t{0});
  // Equal keys by position: their own order.
  std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
    return keyAt(a) != keyAt(b) ? keyAt(a) < keyAt(b) : a < b;
  });
  // groupStart[g] is where group g begins in `sorted`; one more marks the end.
  std::vector<std::uint32_t> groupStart;
  for (std::uint32_t i = 0; i < sorted.size(); ++i) {
    if (i == 0 || keyAt(sorted[i - 1]) != keyAt(sorted[i])) groupStart.push_back(i);
  }
  groupStart.push_back(static_cast<std::uint32_t>(sorted.size()));

  std::vector<std::uint32_t> order;
  order.reserve(fresh.size());
  // Ranges of groups still to place, the next one on top.
  std::vector<std::pair<std::size_t, std::size_t>> ranges = {{0, groupStart.size() - 1}};
  while (!ranges.empty()) {
    const auto [low, high] = ranges.back();
    ranges.pop_back();
    if (low >= high) continue;
    const std::size_t middle = low + (high - low) / 2;
    for (std::uint32_t i = groupStart[middle]; i < groupStart[middle + 1]; ++i) {
      order.push_back(sorted[i]);
    }
    ranges.emplace_back(middle + 1, high);
    ranges.emplace_back(low, middle);
  }
  return order;
}

// Links nodes kept+1 .. into the tree of `nodes` (nodes[0] unused), each
// walking down from the root as insertKey walks; returns the root.
// changed[n] is set for each old node that gets a new link.
std::int32_t linkNewNodes(std::vector<LinkNode>& nodes, std::int32_t kept, std::int32_t root,
                          std::vector<bool>& changed) {
  const auto last = static_cast<std::int32_t>(nodes.size()) - 1;
  const std::span<const LinkNode> fresh(nodes.data() + kept + 1, std::size_t(last - kept));
  // A link leads to an old node, or to a new one already linked.
  std::vector<bool> reachable(nodes.size(), false);
  std::fill(reachable.begin(), reachable.begin() + kept + 1, true);
  for (const std::uint32_t i : shallowLinkOrder(fresh)) {
    const PackedKey& key = fresh[i].key;
    const auto number = static_cast<std::int32_t>(std::size_t(kept) + 1 + i);
    if (root == 0) {
      root = number;
    } else {
      std::int32_t current = root;
      // No walk in a tree is longer than its nodes: one more is a circle.
      for (std::int32_t steps = 0;; ++steps) {
        if (steps > last) brokenLinks("index links run in a circle");
        LinkNode& node = nodes[std::size_t(current)];
        // Equal keys go right, so they stay in the list's order.
        std::int16_t& link = key >= node.key ? node.right : node.left;
        if (link == 0) {
          link = static_cast<std::int16_t>(number);
          if (current <= kept) changed[std::size_t(current)] = true;
          break;
        }
        if (link < 0 || link > last || !reachable[std::size_t(link)]) {
          brokenLinks("index link " + std::to_string(link) + " outside 0.." + std::to_string(kept));
        }
        current = link;
      }
    }
    reachable[std::size_t(number)] = true;
  }
  return root;
}

// Every new node's image, its links as linked and its key from its record,
// back to back, to be written in one piece with the entries; a blank record
// is a deleted one to the search, and nothing reaches either until the old
// nodes link them.
std::string newNodeImages(std::span<const LinkNode> fresh, std::string_view records,
                          std::size_t recordLength) {
  std::string images;
  images.reserve(fresh.size() * kNodeLength);
  IndexNode node;
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    node.left = fresh[i].left;
    node.right = fresh[i].right;
    node.key.assign(records.substr(i * recordLength, kKeyLength));
    images += encodeIndexNode(node);
  }
  return images;
}

}  // namespace

// The tree of an import, linked in memory: every node up to the last new one
// (nodes[0] unused), the images of the old ones (node n at (n - 1) * 25),
// which old nodes get a new link, and the root.
struct KeyIndex::ImportTree {
  std::int32_t kept = 0;  // the old nodes that stay: 0 when the tree starts again
  std::int32_t last = 0;
  std::string oldImages;
  std::vector<LinkNode> nodes;
  std::vector<bool> changed;
  std::int32_t root = 0;  // the tree's root, before the linking and after
};

bool KeyIndex::importEntries(std::string list) {
  if (!journal_.settled()) return false;
  // Written from where the caller built them: no copy is made.
  const std::string_view records = list;
  if (records.empty()) return true;
  if (files_.entryFile() == nullptr) {
    throw RunTimeError(err::kBadFileNumber, "no entry file to import the entries into");
  }
  const auto recordLength = static_cast<std::size_t>(files_.entryFile()->recordLength());
  if (records.size() % recordLength != 0) {
    throw RunTimeError(err::kBadRecordNumber, "a part of an entry record to import");
  }
  const std::size_t count = records.size() / recordLength;
  // An empty tree numbers its nodes from 1 again, over old deleted ones.
  const bool restart = state_.rootNode == 0;
  ImportTree tree;
  tree.kept = restart ? 0 : state_.nodesUsed;
  tree.root = restart ? 0 : state_.rootNode;
  const std::int64_t wanted = std::int64_t(tree.kept) + std::int64_t(count);
  tree.last = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, kMaxEntries));
  const bool linked = trap_.step(loc::kInsertWalk, [&] {
    if (wanted > kMaxEntries) throw RunTimeError(err::kOverflow, "the index is full");
    linkImport(records, tree);
  });
  if (!linked) return false;  // nothing is written

  // Stored when the records hold the entries, the old nodes link the new ones
  // and the control record counts them: all, or none.
  const std::int32_t first = tree.kept + 1;
  JournaledChange change(journal_);
  const std::string images = newNodeImages(
      std::span<const LinkNode>(tree.nodes).subspan(std::size_t(first)), records, recordLength);
  change.writeRecords(JournalFile::Entry, first, records, loc::kInsertWriteNode);
  change.writeRecords(JournalFile::Index, first, images, loc::kInsertWriteNode);
  IndexNode relinked;
  for (std::int32_t n = 1; n <= tree.kept; ++n) {
    if (!tree.changed[std::size_t(n)]) continue;
    decodeIndexNode(
        std::string_view(tree.oldImages).substr(std::size_t(n - 1) * kNodeLength, kNodeLength),
        relinked);
    relinked.left = tree.nodes[std::size_t(n)].left;
    relinked.right = tree.nodes[std::size_t(n)].right;
    writeNode(change, n, relinked, loc::kInsertWalk);
  }
  const ControlValues counts{
      static_cast<std::int16_t>(tree.root), static_cast<std::int16_t>(tree.last),
      static_cast<std::int16_t>((restart ? 0 : state_.activeCount) + std::int32_t(count))};
  writeCounts(change, counts);
  return commitNewNodes(change, counts);
}

void KeyIndex::linkImport(std::string_view records, ImportTree& tree) {
  const auto recordLength = static_cast<std::size_t>(files_.entryFile()->recordLength());
  const std::int32_t first = tree.kept + 1;
  tree.oldImages.clear();
  tree.oldImages.reserve(std::size_t(tree.kept) * kNodeLength);
  tree.nodes.assign(std::size_t(tree.last) + 1, LinkNode{});
  tree.changed.assign(std::size_t(tree.kept) + 1, false);
  // Every node in use, in one read.
  RecordRun oldNodes;
  oldNodes.read(files_.index(), 1, tree.kept);
  IndexNode old;
  for (std::int32_t n = 1; n <= tree.kept; ++n) {
    decodeIndexNode(oldNodes.record(n), old);
    tree.oldImages += encodeIndexNode(old);
    tree.nodes[std::size_t(n)] = {old.left, old.right, PackedKey(padded(old.key, kKeyLength))};
  }
  for (std::int32_t n = first; n <= tree.last; ++n) {
    tree.nodes[std::size_t(n)].key =
        PackedKey(records.substr(std::size_t(n - first) * recordLength, kKeyLength));
  }
  checkLink(state_.rootNode);
  // As for Add: a record the index has lost count of is never written over.
  requireFreeEntryRecords(first, tree.last);
  tree.root = linkNewNodes(tree.nodes, tree.kept, tree.root, tree.changed);
}

}  // namespace vocabolo

// importEntries: a whole word list added to the key index in one change.
// The tree is linked in memory first, with every node in use loaded from the
// index file (at most 32767 nodes of 25 bytes); then the change is made as
// any other: its journal, then the entries and new nodes from the buffers
// that hold them, the old nodes' new links and the control record.
#include <algorithm>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "platform/run_time_error.h"
#include "store/key_index.h"
#include "store/record_buffer.h"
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

}  // namespace

bool KeyIndex::importEntries(std::string list) {
  if (!settled()) return false;
  // Written from where the caller built them: no copy is made.
  const std::string_view records = list;
  if (records.empty()) return true;
  if (entryFile_ == nullptr) {
    throw RunTimeError(err::kBadFileNumber, "no entry file to import the entries into");
  }
  const auto recordLength = static_cast<std::size_t>(entryFile_->recordLength());
  if (records.size() % recordLength != 0) {
    throw RunTimeError(err::kBadRecordNumber, "a part of an entry record to import");
  }
  const std::size_t count = records.size() / recordLength;
  const auto keyOf = [&](std::size_t i) { return records.substr(i * recordLength, kKeyLength); };
  // An empty tree numbers its nodes from 1 again, over old deleted ones.
  const bool restart = state_.rootNode == 0;
  const std::int32_t kept = restart ? 0 : state_.nodesUsed;
  const std::int32_t first = kept + 1;
  const std::int64_t wanted = std::int64_t(kept) + std::int64_t(count);
  const auto last = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, kMaxNodeNumber));

  std::string oldImages;  // node n, n <= kept, at (n - 1) * 25
  std::vector<LinkNode> nodes;
  std::vector<bool> changed;
  std::int32_t root = 0;
  bool linked = false;
  trap_.step(loc::kInsertWalk, [&] {
    if (wanted > kMaxNodeNumber) throw RunTimeError(err::kOverflow, "the index is full");
    oldImages.clear();
    oldImages.reserve(std::size_t(kept) * kNodeLength);
    nodes.assign(std::size_t(last) + 1, LinkNode{});
    changed.assign(std::size_t(kept) + 1, false);
    IndexNode old;
    for (std::int32_t n = 1; n <= kept; ++n) {
      readNode(n, true, old);
      oldImages += encodeIndexNode(old);
      nodes[std::size_t(n)] = {old.left, old.right, PackedKey(padded(old.key, kKeyLength))};
    }
    for (std::int32_t n = first; n <= last; ++n) {
      nodes[std::size_t(n)].key = PackedKey(keyOf(std::size_t(n - first)));
    }
    checkLink(state_.rootNode);
    // As for Add: a record the index has lost count of is never written over.
    requireFreeEntryRecords(first, last);
    root = linkNewNodes(nodes, kept, restart ? 0 : state_.rootNode, changed);
    linked = true;
  });
  if (!linked) return false;  // nothing is written

  // The new nodes, written in one piece with the entries; a blank record is
  // a deleted one to the search, and nothing reaches either until the old
  // nodes link them.
  std::string images;
  images.reserve(count * kNodeLength);
  IndexNode fresh;
  for (std::int32_t n = first; n <= last; ++n) {
    const LinkNode& node = nodes[std::size_t(n)];
    fresh.left = node.left;
    fresh.right = node.right;
    fresh.key.assign(keyOf(std::size_t(n - first)));
    images += encodeIndexNode(fresh);
  }
  std::vector<RecordRun> runs = {
      {JournalFile::Entry, first, records, loc::kInsertWriteNode},
      {JournalFile::Index, first, images, loc::kInsertWriteNode},
  };

  // Stored when the records hold the entries, the old nodes link the new ones
  // and the control record counts them: all, or none.
  const auto active = static_cast<std::int16_t>((restart ? 0 : state_.activeCount) +
                                                static_cast<std::int32_t>(count));
  const auto rootNode = static_cast<std::int16_t>(root);
  const auto used = static_cast<std::int16_t>(last);
  std::vector<JournalWrite> writes;
  IndexNode relinked;
  for (std::int32_t n = 1; n <= kept; ++n) {
    if (!changed[std::size_t(n)]) continue;
    decodeIndexNode(
        std::string_view(oldImages).substr(std::size_t(n - 1) * kNodeLength, kNodeLength),
        relinked);
    relinked.left = nodes[std::size_t(n)].left;
    relinked.right = nodes[std::size_t(n)].right;
    writes.push_back({JournalFile::Index, n, encodeIndexNode(relinked), loc::kInsertWalk});
  }
  writes.push_back(
      {JournalFile::Control, 1, controlImage({rootNode, used, active}), loc::kSaveControlRecord});
  return commitNewNodes(std::move(writes), {rootNode, used, active}, runs);
}

}  // namespace vocabolo

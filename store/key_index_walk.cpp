// nodesInKeyOrder: the whole tree walked in key order, for a word list.
#include <utility>
#include <vector>

#include "platform/run_time_error.h"
#include "store/key_index.h"
#include "store/record_run.h"
#include "store/store_locations.h"

namespace vocabolo {

std::vector<std::int16_t> KeyIndex::nodesInKeyOrder() {
  std::vector<std::int16_t> order;
  if (!journal_.settled()) return order;  // nothing is listed from a tree half changed
  // A skipped listing keeps the nodes it had reached.
  trap_.attempt(loc::kFindReadNode, [&] {
    order.clear();
    // The nodes in use, in one read: the walk visits each of them.
    RecordRun nodes;
    nodes.read(files_.index(), 1, state_.nodesUsed);
    // The nodes whose left subtree is being listed, with their right links;
    // a stack of its own, so that a list-shaped tree needs no deep recursion.
    std::vector<std::pair<std::int16_t, std::int16_t>> above;
    std::int32_t current = state_.rootNode;
    std::int32_t visited = 0;
    while (current != 0 || !above.empty()) {
      while (current != 0) {
        checkLink(current);
        // Each node of a tree is visited once: one more means a circle.
        if (++visited > state_.nodesUsed) {
          throw RunTimeError(err::kInternal, "index links run in a circle");
        }
        decodeIndexNode(nodes.record(current), node_);
        above.emplace_back(static_cast<std::int16_t>(current), node_.right);
        current = node_.left;
      }
      const auto [node, right] = above.back();
      above.pop_back();
      order.push_back(node);
      // Equal keys lie to the right, after their first: in-order lists them
      // in the order findKeyFrom steps through them.
      current = right;
    }
  });
  return order;
}

}  // namespace vocabolo

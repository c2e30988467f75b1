/*
 * Hands both words unchanged to compareKeys from the index code.
 */
#include "tools/italian_order.h"

#include "store/index_node.h"

namespace vocabolo {

int compareItalianWords(std::string_view a, std::string_view b) {
  return compareKeys(a, b);
}

}  // namespace vocabolo

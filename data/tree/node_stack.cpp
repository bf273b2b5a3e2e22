#include "data/tree/node_stack.h"

#include <algorithm>

namespace zolpren {

DcmNode* DcmNodeStack::pushNode(DcmNode* node) {
  if (node != nullptr) {
    nodes_.push_back(node);
  }
  return node;
}

DcmNode* DcmNodeStack::popNode() {
  DcmNode* top = topNode();
  if (top != nullptr) {
    nodes_.pop_back();
  }
  return top;
}

DcmNode* DcmNodeStack::nodeAt(uint32_t distance) const {
  return distance < nodes_.size() ? nodes_[nodes_.size() - 1 - distance] : nullptr;
}

std::strong_ordering DcmNodeStack::operator<=>(const DcmNodeStack& other) const {
  return std::lexicographical_compare_three_way(nodes_.rbegin(), nodes_.rend(),
                                                other.nodes_.rbegin(), other.nodes_.rend());
}

}  // namespace zolpren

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

DcmNode* DcmNodeStack::nodeAbove(const DcmNode& node) const {
  if (nodes_.empty()) return nullptr;
  if (hint_ >= nodes_.size() || nodes_[hint_] != &node) {
    hint_ = static_cast<size_t>(std::ranges::find(nodes_, &node) - nodes_.begin());
  }
  hint_ = hint_ + 1 < nodes_.size() ? hint_ + 1 : 0;
  return nodes_[hint_];
}

std::strong_ordering DcmNodeStack::operator<=>(const DcmNodeStack& other) const {
  return std::lexicographical_compare_three_way(nodes_.rbegin(), nodes_.rend(),
                                                other.nodes_.rbegin(), other.nodes_.rend());
}

}  // namespace zolpren

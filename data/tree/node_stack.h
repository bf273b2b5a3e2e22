#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zolpren {

class DcmNode;

/// The path that a search or a walk leaves: the node reached on top, its containers below. The
/// nodes are borrowed and must outlive the use of the stack.
class DcmNodeStack {
 public:
  /// Returns `node`; null is not pushed.
  DcmNode* pushNode(DcmNode* node);

  /// Null when the stack is empty.
  DcmNode* popNode();
  DcmNode* topNode() const { return nodeAt(0); }

  /// The node `distance` places below the top; null past the bottom.
  DcmNode* nodeAt(uint32_t distance) const;

  /// The node that lies on `node`; the bottom one when `node` is on top or not in the stack.
  /// Following the path upwards takes constant time a step.
  DcmNode* nodeAbove(const DcmNode& node) const;

  uint32_t depth() const { return static_cast<uint32_t>(nodes_.size()); }
  bool isEmpty() const { return nodes_.empty(); }
  void removeAll() { nodes_.clear(); }

  /// Stacks compare by the identities of their nodes, from the top.
  bool operator==(const DcmNodeStack& other) const { return nodes_ == other.nodes_; }
  std::strong_ordering operator<=>(const DcmNodeStack& other) const;

 private:
  std::vector<DcmNode*> nodes_;

  /// Where `nodeAbove` found its last answer, which is likely to be the next question.
  mutable size_t hint_ = 0;
};

}  // namespace zolpren

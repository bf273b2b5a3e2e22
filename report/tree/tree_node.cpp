/*
 * Hands out node IDs and keeps chains of siblings. A node is owned by the link in front of it,
 * which is `first_` of the list or `next_` of the previous node. `previous_` and `last_` are bare
 * pointers running the other way, so insertion and removal have to change both directions and the
 * count together.
 */
#include "report/tree/tree_node.h"

#include <atomic>
#include <utility>

namespace zolpren {
namespace {

ReportNodeId takeNodeId() {
  static constinit std::atomic<ReportNodeId> next{1};
  const ReportNodeId id = next.fetch_add(1, std::memory_order_relaxed);
  // The counter passes zero when it wraps round.
  return id != 0 ? id : next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

ReportSiblingList::ReportSiblingList() = default;

ReportSiblingList::~ReportSiblingList() { clear(); }

std::unique_ptr<ReportTreeNode>& ReportSiblingList::linkAfter(ReportTreeNode* previous) {
  return previous != nullptr ? previous->next_ : first_;
}

ReportTreeNode& ReportSiblingList::insertAfter(ReportTreeNode* previous,
                                               std::unique_ptr<ReportTreeNode> node) {
  // This is a reference to the owning slot, not a copy. The back pointer must be set while the
  // slot still holds the old successor, since the moves below hand that successor to `node` and
  // put `node` in its place.
  std::unique_ptr<ReportTreeNode>& link = linkAfter(previous);
  (link ? link->previous_ : last_) = node.get();
  node->previous_ = previous;
  node->next_ = std::move(link);
  link = std::move(node);
  ++count_;
  return *link;
}

void ReportSiblingList::erase(ReportTreeNode& node) {
  std::unique_ptr<ReportTreeNode>& link = linkAfter(node.previous_);
  (node.next_ ? node.next_->previous_ : last_) = node.previous_;
  // Taking the node out first keeps it alive while its successor moves into the freed slot; it
  // dies with its subtree on return.
  const std::unique_ptr<ReportTreeNode> removed = std::move(link);
  link = std::move(removed->next_);
  --count_;
}

void ReportSiblingList::clear() {
  // A node's children take its place in the chain, so that every node dies with no link left.
  while (first_) {
    const std::unique_ptr<ReportTreeNode> node = std::move(first_);
    ReportSiblingList& children = node->children_;
    // With A holding B and C and followed by D, D is hung behind C and the chain becomes B, C, D.
    // Without children, `last_` is null and D lands in `children.first_`, so the next line works
    // for both cases.
    children.linkAfter(children.last_) = std::move(node->next_);
    first_ = std::move(children.first_);
  }
  last_ = nullptr;
  count_ = 0;
}

ReportTreeNode::ReportTreeNode() : id_(takeNodeId()) {}

ReportTreeNode& ReportTreeNode::linkLastChild(std::unique_ptr<ReportTreeNode> child) {
  return children_.insertAfter(children_.last(), std::move(child));
}

}  // namespace zolpren

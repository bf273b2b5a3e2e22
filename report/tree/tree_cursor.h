#pragma once

#include <string_view>
#include <vector>

#include "report/tree/tree_node.h"
#include "support/base/plain_string.h"

namespace zolpren {

/// Walks a tree that it does not own, and knows the way that led to its node.
///
/// A move returns the ID of the node reached, or 0 when it is impossible. The cursor then stays
/// where it was, except after a search or a `step` past the last node.
class ReportTreeCursor {
 public:
  ReportTreeCursor() = default;
  /// Stands on `node`, which counts as the first node of the top level.
  explicit ReportTreeCursor(ReportTreeNode* node) { moveToNode(node); }
  ReportTreeCursor(const ReportTreeCursor&) = default;
  ReportTreeCursor& operator=(const ReportTreeCursor&) = default;
  ReportTreeCursor& operator=(ReportTreeNode* node);
  virtual ~ReportTreeCursor() = default;

  /// Leaves the cursor standing nowhere.
  virtual void reset() { moveToNode(nullptr); }
  virtual bool checkValidity() const { return current_.node != nullptr; }

  /// Forgets the way: `node` counts as the first node of the top level.
  ReportNodeId moveToNode(ReportTreeNode* node);
  ReportNodeId moveToPrevious();
  ReportNodeId moveToNext();
  ReportNodeId moveToParent();
  ReportNodeId moveToFirstChild();

  /// To the next node in document order, or, without `descend`, to the next sibling. Climbing out
  /// of the last subtree leaves the cursor standing nowhere.
  ReportNodeId step(bool descend = true) { return stepWithin(1, descend); }
  /// Steps until the node with this ID is current.
  ReportNodeId seekNodeId(ReportNodeId id);
  /// Follows a position such as "1.2.3", in which the current node is "1".
  ReportNodeId seekPosition(std::string_view position, char separator = '.');

  ReportTreeNode* currentNode() const { return current_.node; }
  ReportTreeNode* parentNode() const;
  ReportTreeNode* nextSiblingNode() const;
  ReportNodeId nodeId() const { return current_.node != nullptr ? current_.node->nodeId() : 0; }
  /// 1 on the top level, 0 when the cursor stands nowhere.
  size_t depth() const { return current_.node != nullptr ? ancestors_.size() + 1 : 0; }
  /// The place of the current node among its siblings, from 1.
  uint32_t position() const { return current_.position; }
  /// The dotted position from the top level down; empty when the cursor stands nowhere.
  const PlainString& positionString(PlainString& text, char separator = '.') const;
  /// Is `node` the current node or one of its ancestors?
  bool isWithin(const ReportTreeNode& node) const;

 protected:
  /// As `step`, in a walk that never climbs above the depth `floor`.
  ReportNodeId stepWithin(size_t floor, bool descend);
  /// Makes a sibling of the current node, or a child of it, current.
  ReportNodeId standOn(ReportTreeNode* sibling, uint32_t position);
  ReportNodeId descendTo(ReportTreeNode* child, uint32_t position);

 private:
  struct Place {
    ReportTreeNode* node = nullptr;
    uint32_t position = 0;
  };

  Place current_;
  std::vector<Place> ancestors_;
};

}  // namespace zolpren

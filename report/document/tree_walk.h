#pragma once

#include "report/nodes/content_node.h"
#include "report/tree/tree_cursor.h"

namespace zolpren {

/// A node of a `ReportTree`, which holds none but content nodes.
inline ReportContentNode* contentNode(ReportTreeNode* node) {
  return static_cast<ReportContentNode*>(node);
}

/// Calls `visit(node)` for every node of a `ReportTree`, in document order.
void forEachContentNode(ReportTreeNode* root, std::invocable<ReportContentNode&> auto visit) {
  ReportTreeCursor cursor(root);
  for (ReportNodeId id = cursor.nodeId(); id != 0; id = cursor.step()) {
    visit(*contentNode(cursor.currentNode()));
  }
}

}  // namespace zolpren

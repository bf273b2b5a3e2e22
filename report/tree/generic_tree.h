#pragma once

#include <memory>
#include <string_view>

#include "report/tree/tree_cursor.h"

namespace zolpren {

/// Where a new node goes, seen from the current one. `below` makes it the last child.
enum class ReportInsertMode : uint32_t { after, before, below };

/// A tree that owns its nodes and is its own cursor: it is edited at the current node.
class ReportGenericTree : public ReportTreeCursor {
 public:
  ReportGenericTree() = default;

  /// Deletes every node.
  void reset() override;
  bool isEmpty() const { return rootNode() == nullptr; }
  /// The first node of the top level.
  ReportTreeNode* rootNode() const { return topLevel_.first(); }

  ReportNodeId moveToRoot() { return ReportTreeCursor::moveToNode(rootNode()); }
  /// Unlike a plain cursor the tree searches for the node, since editing needs the way to it.
  ReportNodeId moveToNode(ReportTreeNode* node);
  ReportNodeId moveToNodeId(ReportNodeId id, bool startAtRoot = true);
  ReportNodeId moveToPosition(std::string_view position, bool startAtRoot = true);

  /// Links the node, makes it current and returns its ID. The first node becomes the root whatever
  /// the mode. Returns 0 for no node, an unknown mode, or a cursor that a failed search has left
  /// standing nowhere.
  virtual ReportNodeId insertNode(std::unique_ptr<ReportTreeNode> node,
                                  ReportInsertMode mode = ReportInsertMode::after);

  /// Deletes the current node with its subtree and moves to its next sibling, else to its previous
  /// one, else to its parent. Returns the ID of that node, or 0.
  virtual ReportNodeId deleteNode();

 private:
  /// The list that holds the current node.
  ReportSiblingList& currentSiblings();

  ReportSiblingList topLevel_;
};

}  // namespace zolpren

/*
 * Edits an owned tree at the place where the inherited cursor stands. Searches from the root
 * rebuild the path of ancestors, and insertions and deletions use that path to find the list to
 * change. Both then move the cursor so that its position fits the new structure.
 */
#include "report/tree/generic_tree.h"

#include <utility>

namespace zolpren {

void ReportGenericTree::reset() {
  // The cursor lets go first, since clearing the list destroys the nodes it refers to.
  moveToNode(nullptr);
  topLevel_.clear();
}

ReportNodeId ReportGenericTree::moveToNode(ReportTreeNode* node) {
  return node != nullptr ? moveToNodeId(node->nodeId()) : ReportTreeCursor::moveToNode(nullptr);
}

ReportNodeId ReportGenericTree::moveToNodeId(ReportNodeId id, bool startAtRoot) {
  if (id != 0 && startAtRoot) {
    moveToRoot();
  }
  return seekNodeId(id);
}

ReportNodeId ReportGenericTree::moveToPosition(std::string_view position, bool startAtRoot) {
  if (!position.empty() && startAtRoot) {
    moveToRoot();
  }
  return seekPosition(position);
}

ReportSiblingList& ReportGenericTree::currentSiblings() {
  return parentNode() != nullptr ? parentNode()->children_ : topLevel_;
}

ReportNodeId ReportGenericTree::insertNode(std::unique_ptr<ReportTreeNode> node,
                                           ReportInsertMode mode) {
  if (!node) return 0;
  if (isEmpty()) {
    topLevel_.insertAfter(nullptr, std::move(node));
    return moveToRoot();
  }
  ReportTreeNode* const current = currentNode();
  if (current == nullptr) return 0;
  switch (mode) {
    case ReportInsertMode::after:
      return standOn(&currentSiblings().insertAfter(current, std::move(node)), position() + 1);
    case ReportInsertMode::before:
      // The new node takes over the current position; a null previous sibling puts it first.
      return standOn(&currentSiblings().insertAfter(current->previousSibling(), std::move(node)),
                     position());
    case ReportInsertMode::below: {
      ReportTreeNode& child = current->linkLastChild(std::move(node));
      // The count already includes the new child, so it is the child's position.
      return descendTo(&child, current->childCount());
    }
  }
  return 0;
}

ReportNodeId ReportGenericTree::deleteNode() {
  ReportTreeNode* const doomed = currentNode();
  if (doomed == nullptr) return 0;
  // Fetched before the cursor moves, because a move to the parent would select another list.
  ReportSiblingList& siblings = currentSiblings();
  // The next sibling inherits the position of the deleted node. The cursor must be off that node
  // before it is erased.
  if (standOn(doomed->nextSibling(), position()) == 0 && moveToPrevious() == 0 &&
      moveToParent() == 0) {
    moveToNode(nullptr);
  }
  siblings.erase(*doomed);
  return nodeId();
}

}  // namespace zolpren

/*
 * Walks a tree with a cursor made of the current node, its position among its siblings and a stack
 * of the ancestors' places. Moves to a sibling or child go through standOn and descendTo, which
 * return the node's ID, or 0 when there is no node. A failed single step leaves the cursor in
 * place, whereas a failed search can leave it elsewhere.
 */
#include "report/tree/tree_cursor.h"

#include <algorithm>

#include "report/types/text.h"
#include "support/text/characters.h"

namespace zolpren {

ReportTreeCursor& ReportTreeCursor::operator=(ReportTreeNode* node) {
  moveToNode(node);
  return *this;
}

ReportNodeId ReportTreeCursor::standOn(ReportTreeNode* sibling, uint32_t position) {
  if (sibling == nullptr) return 0;
  current_ = {sibling, position};
  return nodeId();
}

ReportNodeId ReportTreeCursor::descendTo(ReportTreeNode* child, uint32_t position) {
  if (child == nullptr) return 0;
  // Saved before standOn overwrites it, so that moveToParent can restore both node and position.
  ancestors_.push_back(current_);
  return standOn(child, position);
}

// Forgets the ancestors, so the node counts as position 1 and moveToParent fails from there. Null
// leaves the cursor standing nowhere.
ReportNodeId ReportTreeCursor::moveToNode(ReportTreeNode* node) {
  ancestors_.clear();
  current_ = {};
  return standOn(node, 1);
}

ReportNodeId ReportTreeCursor::moveToPrevious() {
  return current_.node != nullptr ? standOn(current_.node->previousSibling(), position() - 1) : 0;
}

ReportNodeId ReportTreeCursor::moveToNext() { return standOn(nextSiblingNode(), position() + 1); }

ReportNodeId ReportTreeCursor::moveToParent() {
  if (ancestors_.empty()) return 0;
  current_ = ancestors_.back();
  ancestors_.pop_back();
  return nodeId();
}

ReportNodeId ReportTreeCursor::moveToFirstChild() {
  return current_.node != nullptr ? descendTo(current_.node->firstChild(), 1) : 0;
}

// Tries the first child, then the next sibling, then the next sibling of the nearest ancestor that
// has one, without climbing above floor. Without descend it tries only the next sibling and stays
// put on failure; a climb that finds nothing clears the cursor.
ReportNodeId ReportTreeCursor::stepWithin(size_t floor, bool descend) {
  if ((descend && moveToFirstChild() != 0) || moveToNext() != 0) return nodeId();
  if (!descend || depth() <= floor) return 0;
  while (depth() > floor && moveToParent() != 0) {
    if (moveToNext() != 0) return nodeId();
  }
  return moveToNode(nullptr);
}

// Searches forward from the current node, so nodes before it are not found. ID 0 fails without
// moving.
ReportNodeId ReportTreeCursor::seekNodeId(ReportNodeId id) {
  ReportNodeId reached = id != 0 ? nodeId() : 0;
  while (reached != 0 && reached != id) {
    reached = step();
  }
  return reached;
}

ReportNodeId ReportTreeCursor::seekPosition(std::string_view position, char separator) {
  if (position.empty()) return 0;
  bool isFirst = true;
  for (const std::string_view component : splitText(position, separator)) {
    const uint32_t index = ReportTypes::textToNumber(component);
    // The first component counts from the current node, later ones from the first child. Starting
    // at the root, components 2 and 3 lead to the second top-level node and then to its third
    // child. A failure partway leaves the cursor at the last node reached.
    if (index == 0 || (!isFirst && moveToFirstChild() == 0)) return 0;
    for (uint32_t reached = 1; reached < index; ++reached) {
      if (moveToNext() == 0) return 0;
    }
    isFirst = false;
  }
  return nodeId();
}

ReportTreeNode* ReportTreeCursor::parentNode() const {
  return ancestors_.empty() ? nullptr : ancestors_.back().node;
}

ReportTreeNode* ReportTreeCursor::nextSiblingNode() const {
  return current_.node != nullptr ? current_.node->nextSibling() : nullptr;
}

const PlainString& ReportTreeCursor::positionString(PlainString& text, char separator) const {
  text.clear();
  if (current_.node == nullptr) return text;
  // Ancestors at 1 and 2 with the current node at 3 give 1, 2 and 3 joined by the separator, the
  // form that seekPosition reads.
  for (const Place& ancestor : ancestors_) {
    text += ReportTypes::numberToText(ancestor.position);
    text += separator;
  }
  text += ReportTypes::numberToText(current_.position);
  return text;
}

bool ReportTreeCursor::isWithin(const ReportTreeNode& node) const {
  return current_.node == &node ||
         std::ranges::find(ancestors_, &node, &Place::node) != ancestors_.end();
}

}  // namespace zolpren

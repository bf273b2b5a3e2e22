/*
 * Relinks the nodes of a ring; the sentinel closes it, so neither end needs a special case.
 */
#include "support/base/linked_list.h"

namespace zolpren {
namespace {

void join(LinkedListNodeBase* before, LinkedListNodeBase* after) {
  before->next = after;
  after->prev = before;
}

}  // namespace

void LinkedListBase::clear() {
  while (!empty()) {
    eraseNode(sentinel_.next);
  }
}

LinkedListBase::Node* LinkedListBase::insertNode(Node* position, std::unique_ptr<Node> node) {
  Node* linked = node.release();
  join(position->prev, linked);
  join(linked, position);
  ++count_;
  return linked;
}

LinkedListBase::Node* LinkedListBase::eraseNode(Node* node) {
  // Frees the node on return, after its links have been read for the last time.
  const std::unique_ptr<Node> unlinked(node);
  join(node->prev, node->next);
  --count_;
  return node->next;
}

void LinkedListBase::spliceNodes(Node* position, LinkedListBase& source, Node* first, Node* last) {
  // With `position == first` the joins below would loop the range back onto itself; `position ==
  // last` merely restores the links.
  if (first == last || position == first) return;
  for (const Node* node = first; node != last; node = node->next) {
    --source.count_;
    ++count_;
  }
  Node* lastMoved = last->prev;
  join(first->prev, last);
  join(position->prev, first);
  join(lastMoved, position);
}

}  // namespace zolpren

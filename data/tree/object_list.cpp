#include "data/tree/object_list.h"

#include <algorithm>
#include <utility>

#include "data/tree/node_stack.h"

namespace zolpren {
namespace {

/// Enough for most nested items, which would otherwise move their list three times while it grows.
constexpr size_t kFirstCapacity = 8;

}  // namespace

DcmObjectList::DcmObjectList(const DcmObjectList& other) {
  nodes_.reserve(other.nodes_.size());
  for (const auto& node : other.nodes_) {
    nodes_.push_back(node->duplicate());
  }
}

DcmObjectList& DcmObjectList::operator=(const DcmObjectList& other) {
  // The copy comes first, because `other` may lie within one of the nodes that are replaced.
  *this = DcmObjectList(other);
  return *this;
}

DcmNode* DcmObjectList::insertAtIndex(std::unique_ptr<DcmNode> node, size_t index) {
  if (node == nullptr) return nullptr;
  nodes_.insert(nodes_.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
  return moveCursorToIndex(index);
}

DcmNode* DcmObjectList::appendNode(std::unique_ptr<DcmNode> node) {
  if (node == nullptr) return nullptr;
  if (nodes_.empty()) {
    nodes_.reserve(kFirstCapacity);
  }
  cursor_ = nodes_.size();
  return nodes_.emplace_back(std::move(node)).get();
}

DcmNode* DcmObjectList::prependNode(std::unique_ptr<DcmNode> node) {
  return insertAtIndex(std::move(node), 0);
}

DcmNode* DcmObjectList::insertAtPosition(std::unique_ptr<DcmNode> node, DcmListMove place) {
  if (place == DcmListMove::first) return prependNode(std::move(node));
  if (place == DcmListMove::last || cursor_ >= nodes_.size()) return appendNode(std::move(node));
  return insertAtIndex(std::move(node), place == DcmListMove::previous ? cursor_ : cursor_ + 1);
}

std::unique_ptr<DcmNode> DcmObjectList::unlinkCurrent() {
  if (cursor_ >= nodes_.size()) return nullptr;
  std::unique_ptr<DcmNode> node = std::move(nodes_[cursor_]);
  nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(cursor_));
  moveCursorToIndex(cursor_);
  return node;
}

DcmObjectList::Nodes DcmObjectList::exchangeNodes(Nodes nodes) {
  cursor_ = kNoCursor;
  return std::exchange(nodes_, std::move(nodes));
}

DcmNode* DcmObjectList::moveCursorToIndex(size_t index) const {
  if (index >= nodes_.size()) {
    cursor_ = kNoCursor;
    return nullptr;
  }
  cursor_ = index;
  return nodes_[index].get();
}

DcmNode* DcmObjectList::moveCursor(DcmListMove move) const {
  // Stepping below index 0 wraps round to `kNoCursor`.
  if (move == DcmListMove::first) return moveCursorToIndex(0);
  if (move == DcmListMove::last) return moveCursorToIndex(nodes_.size() - 1);
  if (cursor_ == kNoCursor) return nullptr;
  if (move == DcmListMove::previous) return moveCursorToIndex(cursor_ - 1);
  return moveCursorToIndex(move == DcmListMove::next ? cursor_ + 1 : cursor_);
}

DcmNode* DcmObjectList::moveCursorToNode(const DcmNode* node) const {
  if (DcmNode* current = moveCursor(DcmListMove::stay); current == node) return current;
  const auto found = std::find_if(nodes_.begin(), nodes_.end(),
                                  [node](const auto& held) { return held.get() == node; });
  return moveCursorToIndex(static_cast<size_t>(found - nodes_.begin()));
}

DcmNode* DcmObjectList::moveCursorToTag(DcmTagId id) const {
  const auto found = std::partition_point(nodes_.begin(), nodes_.end(),
                                          [id](const auto& node) { return node->tag() < id; });
  return moveCursorToIndex(static_cast<size_t>(found - nodes_.begin()));
}

DcmNode* DcmObjectList::childAfter(const DcmNode* child) const {
  if (child == nullptr) return moveCursor(DcmListMove::first);
  moveCursorToNode(child);
  return moveCursor(DcmListMove::next);
}

/// Leaves the stack as it was when nothing is found.
StatusCondition DcmObjectList::findFrom(size_t first, DcmTagId id, DcmNodeStack& stack,
                                        bool intoSub) const {
  for (DcmNode* node = moveCursorToIndex(first); node != nullptr;
       node = moveCursor(DcmListMove::next)) {
    stack.pushNode(node);
    if (node->tag() == id) return StatusNormal;
    if (intoSub && node->findTag(id, stack, searchFromStackTop).good()) return StatusNormal;
    stack.popNode();
  }
  return DcmCondTagNotFound;
}

StatusCondition DcmObjectList::findInChildren(DcmTagId id, DcmNodeStack& stack,
                                              bool intoSub) const {
  return findFrom(0, id, stack, intoSub);
}

/// Finishes the child in which the previous result lay, and goes on with those after it.
StatusCondition DcmObjectList::continueSearch(const DcmNode& owner, DcmTagId id,
                                              DcmNodeStack& stack) const {
  const DcmNode* child = moveCursorToNode(stack.nodeAbove(owner));
  if (child == nullptr) return DcmCondTagNotFound;
  if (child->findTag(id, stack, searchContinue).good()) return StatusNormal;
  stack.popNode();
  return findFrom(cursor_ + 1, id, stack, /*intoSub=*/true);
}

StatusCondition DcmObjectList::findTag(const DcmNode& owner, DcmTagId id, DcmNodeStack& stack,
                                       DcmSearchMode mode, bool intoSub) const {
  if (nodes_.empty()) return DcmCondTagNotFound;
  if (mode == searchFromStart || stack.isEmpty()) {
    stack.removeAll();
    return findInChildren(id, stack, intoSub);
  }
  if (stack.topNode() == &owner) return findInChildren(id, stack, intoSub);
  if (mode == searchFromStackTop) return stack.topNode()->findTag(id, stack, mode, intoSub);
  if (mode == searchContinue && intoSub) return continueSearch(owner, id, stack);
  return DcmCondIllegalCall;
}

StatusCondition DcmObjectList::collectErrors(DcmNodeStack& stack, StatusCondition ownerError) {
  StatusCondition last = std::move(ownerError);
  for (const auto& node : nodes_) {
    if (StatusCondition result = node->collectErrors(stack); result.bad()) {
      last = std::move(result);
    }
  }
  return last;
}

StatusCondition DcmObjectList::validateValues(bool correct) {
  StatusCondition result;
  for (const auto& node : nodes_) {
    if (node->validateValue(correct).bad()) {
      result = DcmCondCorruptedData;
    }
  }
  return result;
}

StatusCondition DcmObjectList::loadDeferredValues() {
  StatusCondition last;
  for (const auto& node : nodes_) {
    if (StatusCondition result = node->loadDeferredValues(); result.bad()) {
      last = std::move(result);
    }
  }
  return last;
}

bool DcmObjectList::hasUnknownVR() const {
  return std::ranges::any_of(nodes_, [](const auto& node) { return node->hasUnknownVR(); });
}

bool DcmObjectList::canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer) const {
  const auto fits = [=](const auto& node) {
    return node->checkDictionaryReading(newXfer).good() && node->canEncodeIn(newXfer, oldXfer);
  };
  return newXfer != XS_Unknown && std::ranges::all_of(nodes_, fits);
}

uint64_t DcmObjectList::encodedSize(DcmXferSyntax xfer, DcmEncodingType encoding) const {
  uint64_t size = 0;
  for (const auto& node : nodes_) {
    size += node->encodedSizeWithHeader(xfer, encoding);
  }
  return size;
}

void DcmObjectList::dump(std::ostream& out, DcmPrintFlags flags, int level,
                         const char* pixelFileName, int32_t* pixelCounter) const {
  for (const auto& node : nodes_) {
    node->dump(out, flags, level, pixelFileName, pixelCounter);
  }
}

void DcmObjectList::emitXml(std::ostream& out, DcmXmlFlags flags) const {
  for (const auto& node : nodes_) {
    node->emitXml(out, flags).ignore();
  }
}

void DcmObjectList::resetTransfer() {
  nextToWrite_ = 0;
  for (const auto& node : nodes_) {
    node->resetTransfer();
  }
}

void DcmObjectList::finishTransfer() {
  for (const auto& node : nodes_) {
    node->finishTransfer();
  }
}

StatusCondition DcmObjectList::write(DcmWriteForm form, DcmWriteStream& stream, DcmXferSyntax xfer,
                                     DcmEncodingType encoding) {
  for (; nextToWrite_ < nodes_.size(); ++nextToWrite_) {
    DcmNode& node = *nodes_[nextToWrite_];
    // A stored value must read back as it was; a signature only digests the bytes.
    if (form == DcmWriteForm::stored && node.transferState() == transferInitial) {
      RETURN_IF_BAD(node.checkDictionaryReading(xfer));
    }
    if (node.transferState() != transferReady) {
      RETURN_IF_BAD(node.writeAs(form, stream, xfer, encoding));
    }
  }
  return StatusNormal;
}

}  // namespace zolpren

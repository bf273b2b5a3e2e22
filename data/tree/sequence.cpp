/*
 * Implements the in-memory side of a sequence: finding, inserting and removing items, assignment,
 * validation and text output. Most of it is forwarded to the owned list `items_`, whose cursor is
 * shared state. Lookups move that cursor, even on a const sequence, and insertion and removal then
 * act where it stands, so `insertAtCursor` and `removeAtCursor` depend on the call made before
 * them.
 */
#include "data/tree/sequence.h"

#include <ostream>
#include <utility>

#include "data/dict/tags.h"
#include "data/tree/coding.h"
#include "data/tree/text_forms.h"

namespace zolpren {

DcmSequenceOfItems::DcmSequenceOfItems(const DcmTagDescriptor& tag, uint32_t length, bool readAsUN)
    : DcmElement(tag, length), readAsUN_(readAsUN) {}

std::unique_ptr<DcmNode> DcmSequenceOfItems::duplicate() const {
  return std::make_unique<DcmSequenceOfItems>(*this);
}

StatusCondition DcmSequenceOfItems::assignFrom(const DcmNode& source) {
  const auto* sequence = nodeCast<DcmSequenceOfItems>(&source);
  // The cast alone would also accept a derived class of another kind, hence the second test. On a
  // mismatch the old items are lost although the call fails.
  if (sequence == nullptr || sequence->kind() != kind()) {
    makeEmpty().ignore();
    return record(DcmCondInvalidVR);
  }
  *this = *sequence;
  return record(StatusNormal);
}

DcmObjectList::Nodes::const_iterator DcmSequenceOfItems::firstItem() const {
  // Children are either all items or all leaves, so the first one speaks for the rest. For leaves,
  // begin equals end and a loop over the items runs zero times.
  const bool holdsLeaves = !items_.isEmpty() && (*items_.begin())->isLeafNode();
  return holdsLeaves ? items_.end() : items_.begin();
}

const DcmItem* DcmSequenceOfItems::itemAt(uint32_t index) const {
  const DcmItem* item = nodeCast<DcmItem>(items_.moveCursorToIndex(index));
  setError(item != nullptr ? StatusNormal : DcmCondIllegalCall);
  return item;
}

DcmItem* DcmSequenceOfItems::itemAt(uint32_t index) {
  return const_cast<DcmItem*>(std::as_const(*this).itemAt(index));
}

std::optional<uint32_t> DcmSequenceOfItems::indexOf(const DcmNode& item) const {
  if (items_.moveCursorToNode(&item) == nullptr) return std::nullopt;
  return items_.cursorIndex();
}

StatusCondition DcmSequenceOfItems::insert(std::unique_ptr<DcmItem> item, uint32_t index,
                                           bool before) {
  if (item == nullptr) return record(DcmCondIllegalCall);
  // The list inserts relative to its cursor, which must therefore be placed first. In A B C, index
  // 1 gives A X B C with `before` and A B X C without.
  items_.moveCursorToIndex(index);
  items_.insertAtPosition(std::move(item), before ? DcmListMove::previous : DcmListMove::next);
  return record(StatusNormal);
}

StatusCondition DcmSequenceOfItems::appendItem(std::unique_ptr<DcmItem> item) {
  return insert(std::move(item), kAtEnd, /*before=*/false);
}

StatusCondition DcmSequenceOfItems::prependItem(std::unique_ptr<DcmItem> item) {
  return insert(std::move(item), 0, /*before=*/true);
}

StatusCondition DcmSequenceOfItems::insertAtCursor(std::unique_ptr<DcmItem> item, bool before) {
  // The cursor is turned back into an index so that an overriding `insert` sees this insertion
  // too.
  return insert(std::move(item), items_.cursorIndex(), before);
}

std::unique_ptr<DcmItem> DcmSequenceOfItems::removeAtCursor() {
  // The type is checked before unlinking, so a pixel fragment stays in the list instead of being
  // taken out and then lost in a failed cast.
  if (nodeCast<DcmItem>(items_.moveCursor(DcmListMove::stay)) == nullptr) {
    setError(DcmCondIllegalCall);
    return nullptr;
  }
  setError(StatusNormal);
  return nodeCast<DcmItem>(items_.unlinkCurrent());
}

std::unique_ptr<DcmItem> DcmSequenceOfItems::remove(uint32_t index) {
  items_.moveCursorToIndex(index);
  return removeAtCursor();
}

std::unique_ptr<DcmItem> DcmSequenceOfItems::remove(const DcmItem& item) {
  items_.moveCursorToNode(&item);
  return removeAtCursor();
}

StatusCondition DcmSequenceOfItems::makeEmpty() {
  items_ = DcmObjectList();
  return DcmElement::makeEmpty();
}

StatusCondition DcmSequenceOfItems::validateValue(bool correct) {
  const StatusCondition result = items_.validateValues(correct);
  if (correct) {
    // Corrections can change the size of the values, so the length is computed after them. The
    // default arguments measure it in implicit VR little endian with delimited items.
    setLength(lengthFieldOf(encodedValueLength()));
  }
  return record(result);
}

StatusCondition DcmSequenceOfItems::loadDeferredValues() { return items_.loadDeferredValues(); }

bool DcmSequenceOfItems::mayBeSigned() const { return tag().mayBeSigned() && !hasUnknownVR(); }

bool DcmSequenceOfItems::hasUnknownVR() const { return items_.hasUnknownVR(); }

DcmNode* DcmSequenceOfItems::childAfter(const DcmNode* child) const {
  return items_.childAfter(child);
}

StatusCondition DcmSequenceOfItems::findTag(DcmTagId id, DcmNodeStack& stack, DcmSearchMode mode,
                                            bool intoSub) const {
  return record(items_.findTag(*this, id, stack, mode, intoSub));
}

StatusCondition DcmSequenceOfItems::collectErrors(DcmNodeStack& stack) {
  // The argument is evaluated before the call, so this node's own errors are collected ahead of
  // those of its children.
  return items_.collectErrors(stack, DcmNode::collectErrors(stack));
}

void DcmSequenceOfItems::dump(std::ostream& out, DcmPrintFlags flags, int level,
                              const char* pixelFileName, int32_t* pixelCounter) const {
  dumpWithTitle(containerTitle("Sequence", count(), length()), out, flags, level, pixelFileName,
                pixelCounter);
}

void DcmSequenceOfItems::dumpWithTitle(std::string_view title, std::ostream& out,
                                       DcmPrintFlags flags, int level, const char* pixelFileName,
                                       int32_t* pixelCounter) const {
  if ((flags & printTree) != 0) {
    printLine(out, flags, level);
    // `printLastEntry` describes this node's place among its siblings and would mark the children
    // wrongly if it were passed on.
    items_.dump(out, flags & ~printLastEntry, level + 1, pixelFileName, pixelCounter);
    return;
  }

  printLine(out, flags, level, title);
  items_.dump(out, flags, level + 1, pixelFileName, pixelCounter);
  // The delimiter line is printed for an explicit length as well, where the encoding has no such
  // element; its text then tells the two cases apart.
  const DcmTagDescriptor delimiter(tag::SequenceDelimitationItem);
  printLine(out, flags, level,
            length() == kUndefinedLength ? "(SequenceDelimitationItem)"
                                         : "(SequenceDelimitationItem for re-encod.)",
            &delimiter);
}

StatusCondition DcmSequenceOfItems::emitXml(std::ostream& out, DcmXmlFlags flags) const {
  out << "<sequence" << xmlTagAttributes(tag()) << xmlContainerAttributes(count(), length())
      << xmlAttribute("name", tag().tagName()) << ">\n";
  items_.emitXml(out, flags);
  out << "</sequence>\n";
  return StatusNormal;
}

}  // namespace zolpren

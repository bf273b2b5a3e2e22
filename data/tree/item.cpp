/*
 * Keeps the elements of an item in a list with one cursor, which searches move and later steps
 * rely on. Lookups by tag go through `findNode`, and the removing methods then unlink whatever the
 * cursor stands on, so nothing may move it in between. Even const searches move the cursor and
 * record their outcome as the node's error condition. `reader_` holds the state of a read and is
 * not carried over by copying.
 */
#include "data/tree/item.h"

#include <ostream>
#include <utility>

#include "data/dict/tags.h"
#include "data/tree/coding.h"
#include "data/tree/item_reader.h"
#include "data/tree/text_forms.h"

namespace zolpren {

DcmItem::DcmItem() : DcmItem(DcmTagDescriptor(tag::Item, EVR_na)) {}

DcmItem::DcmItem(const DcmTagDescriptor& tag, uint32_t length) : DcmNode(tag, length) {}

DcmItem::DcmItem(const DcmItem& other) : DcmNode(other), elements_(other.elements_) {}

// The move operations and the destructor are defaulted here because the header only declares
// `DcmItemReader`, and `unique_ptr` needs the complete type to delete it.
DcmItem::DcmItem(DcmItem&& other) noexcept = default;

DcmItem& DcmItem::operator=(const DcmItem& other) {
  // Without this test, assigning an item to itself would throw away a read under way.
  if (this != &other) {
    DcmNode::operator=(other);
    reader_.reset();
    elements_ = other.elements_;
  }
  return *this;
}

DcmItem& DcmItem::operator=(DcmItem&& other) noexcept = default;

DcmItem::~DcmItem() = default;

std::unique_ptr<DcmNode> DcmItem::duplicate() const { return std::make_unique<DcmItem>(*this); }

const DcmElement* DcmItem::elementAt(uint32_t index) const {
  // The cursor stays on the element found, which is what `remove(index)` then unlinks.
  const DcmNode* node = elements_.moveCursorToIndex(index);
  setError(node != nullptr ? StatusNormal : DcmCondIllegalCall);
  return static_cast<const DcmElement*>(node);
}

DcmElement* DcmItem::elementAt(uint32_t index) {
  return const_cast<DcmElement*>(std::as_const(*this).elementAt(index));
}

StatusCondition DcmItem::insert(std::unique_ptr<DcmElement>&& element, bool replaceOld,
                                bool checkInsertOrder) {
  if (element == nullptr) return record(DcmCondIllegalCall);

  const DcmTagId id = element->tag().id();
  // The search can stop at an element with another tag, so the tag is compared as well. Both
  // failing exits come before the move, which leaves `element` with the caller.
  if (const DcmNode* old = elements_.moveCursorToTag(id); old != nullptr && old->tag() == id) {
    if (!replaceOld) return record(DcmCondDoubledTag);
    // The old element is destroyed here, so pointers borrowed from it become invalid.
    elements_.unlinkCurrent();
  }
  // An element still under the cursor has a higher tag and will follow the new one. Inserting 30
  // into 10, 20, 40 stops at 40, warns, and goes in before it.
  if (checkInsertOrder && elements_.moveCursor(DcmListMove::stay) != nullptr) {
    warnOfTagOrder(id);
  }
  elements_.insertAtPosition(std::move(element), DcmListMove::previous);
  return record(StatusNormal);
}

std::unique_ptr<DcmElement> DcmItem::remove(DcmTagId id) {
  if (findNode(id) == nullptr) return nullptr;
  return nodeCast<DcmElement>(elements_.unlinkCurrent());
}

std::unique_ptr<DcmElement> DcmItem::remove(const DcmNode& element) {
  // Comparing addresses rejects an element of another item that merely has the same tag; by tag
  // alone, the wrong one would be removed.
  if (findNode(element.tag()) != &element) {
    setError(DcmCondIllegalCall);
    return nullptr;
  }
  return nodeCast<DcmElement>(elements_.unlinkCurrent());
}

std::unique_ptr<DcmElement> DcmItem::remove(uint32_t index) {
  if (elementAt(index) == nullptr) return nullptr;
  return nodeCast<DcmElement>(elements_.unlinkCurrent());
}

StatusCondition DcmItem::makeEmpty() {
  reader_.reset();
  elements_ = DcmObjectList();
  setLength(0);
  return record(StatusNormal);
}

StatusCondition DcmItem::validateValue(bool correct) {
  const StatusCondition result = elements_.validateValues(correct);
  if (correct) {
    // Corrections can change the size of values, so the length is worked out again, even when the
    // result is a failure. The default arguments make it the implicit VR little endian size.
    setLength(lengthFieldOf(encodedValueLength()));
  }
  return record(result);
}

StatusCondition DcmItem::loadDeferredValues() { return elements_.loadDeferredValues(); }

bool DcmItem::hasUnknownVR() const { return elements_.hasUnknownVR(); }

DcmNode* DcmItem::childAfter(const DcmNode* child) const {
  if (child != nullptr) {
    // The tag finds the child quickly, wherever other searches have left the cursor.
    elements_.moveCursorToTag(child->tag());
  }
  return elements_.childAfter(child);
}

/// Leaves the cursor on an element of this item that it finds.
DcmNode* DcmItem::findNode(DcmTagId id, bool intoSub) const {
  if (intoSub) {
    // The match may lie in a nested item, so a search of this kind must not be followed by
    // `unlinkCurrent`.
    DcmNodeStack stack;
    return findTag(id, stack).good() ? stack.topNode() : nullptr;
  }
  DcmNode* node = elements_.moveCursorToTag(id);
  const bool found = node != nullptr && node->tag() == id;
  setError(found ? StatusNormal : DcmCondTagNotFound);
  return found ? node : nullptr;
}

StatusCondition DcmItem::findInElements(DcmTagId id, DcmNodeStack& stack, bool intoSub) const {
  if (intoSub) return record(elements_.findInChildren(id, stack, /*intoSub=*/true));
  stack.pushNode(findNode(id));
  // This is the outcome that `findNode` has just recorded.
  return errorCondition();
}

StatusCondition DcmItem::findTag(DcmTagId id, DcmNodeStack& stack, DcmSearchMode mode,
                                 bool intoSub) const {
  // Only a search from the start clears the stack. The other modes get it as the caller left it.
  if (mode == searchFromStart) {
    stack.removeAll();
    return findInElements(id, stack, intoSub);
  }
  return record(elements_.findTag(*this, id, stack, mode, intoSub));
}

StatusCondition DcmItem::collectErrors(DcmNodeStack& stack) {
  return elements_.collectErrors(stack, DcmNode::collectErrors(stack));
}

void DcmItem::dump(std::ostream& out, DcmPrintFlags flags, int level, const char* pixelFileName,
                   int32_t* pixelCounter) const {
  if ((flags & printTree) != 0) {
    printLine(out, flags, level);
    uint32_t remaining = count();
    for (const DcmElement& element : *this) {
      // With three elements `remaining` runs 2, 1, 0, so only the last one gets `printLastEntry`.
      // For the others the flag is cleared, as this item may have received it from its own parent.
      const DcmPrintFlags own = --remaining == 0 ? flags | printLastEntry : flags & ~printLastEntry;
      element.dump(out, own, level + 1, pixelFileName, pixelCounter);
    }
    return;
  }

  printLine(out, flags, level, containerTitle("Item", count(), length()));
  elements_.dump(out, flags, level + 1, pixelFileName, pixelCounter);
  // The closing line is printed for a defined length too, with a text that tells the two cases
  // apart.
  const DcmTagDescriptor delimiter(tag::ItemDelimitationItem);
  printLine(out, flags, level,
            length() == kUndefinedLength ? "(ItemDelimitationItem)"
                                         : "(ItemDelimitationItem for re-encoding)",
            &delimiter);
}

StatusCondition DcmItem::emitXml(std::ostream& out, DcmXmlFlags flags) const {
  out << "<item" << xmlContainerAttributes(count(), length()) << ">\n";
  elements_.emitXml(out, flags);
  out << "</item>\n";
  return StatusNormal;
}

}  // namespace zolpren

// Finding elements, items and values in an item by their tag.

#include <type_traits>
#include <utility>

#include "data/tree/item.h"
#include "data/tree/sequence.h"

namespace zolpren {
namespace {

/// Hands out what a search found, provided that it is a `T`.
template <typename T>
StatusCondition takeFound(DcmNode* node, T*& found) {
  // The cast comes before the null test, so it has to accept a null node. `found` is overwritten
  // in any case and ends up null if the node is of another type.
  found = nodeCast<std::remove_const_t<T>>(node);
  // An absent tag and a tag of the wrong type give different conditions, which callers can tell
  // apart.
  if (node == nullptr) return DcmCondTagNotFound;
  return found != nullptr ? StatusNormal : DcmCondInvalidVR;
}

// `Sequence` is named by the caller and may be const, which lets one body serve both the const and
// the mutable search.
template <typename Sequence, typename Item>
StatusCondition takeItem(DcmNode* node, Item*& item, int32_t number) {
  item = nullptr;
  Sequence* sequence = nullptr;
  RETURN_IF_BAD(takeFound(node, sequence));

  // Signed 64-bit arithmetic makes the last index of an empty sequence -1, which the range check
  // refuses. With three items, `kLastItem` gives index 2, and number 3 is refused.
  const int64_t count = sequence->count();
  const int64_t index = number == DcmItem::kLastItem ? count - 1 : number;
  if (index < 0 || index >= count) return StatusIllegalParameter;
  item = sequence->itemAt(static_cast<uint32_t>(index));
  return item != nullptr ? StatusNormal : DcmCondIllegalCall;
}

/// Calls `getter` on the element with that tag, and clears `value` after any failure.
template <typename T, typename... Arguments>
StatusCondition findAndGet(const DcmItem& item, DcmTagId id, bool intoSub,
                           StatusCondition (DcmElement::*getter)(T&, Arguments...) const, T& value,
                           Arguments... arguments) {
  const DcmElement* element = nullptr;
  StatusCondition result = item.findElement(id, element, intoSub);
  // The getter runs only after a good search, which guarantees that `element` is not null.
  if (result.good()) {
    result = (element->*getter)(value, arguments...);
  }
  if (result.bad()) {
    // A getter may have failed after touching `value`. The cleared state is zero for numbers, null
    // for a pointer and empty for a string or span.
    value = T();
  }
  return result;
}

template <typename T>
StatusCondition getAsLong(const DcmElement& element,
                          StatusCondition (DcmElement::*getter)(T&, uint32_t) const, int32_t& value,
                          uint32_t position) {
  // The value is fetched in the element's own type and then converted. An unsigned 16-bit 65535
  // stays 65535, but an unsigned 32-bit 4294967295 becomes -1. `value` is left alone if the getter
  // fails.
  T stored = 0;
  RETURN_IF_BAD((element.*getter)(stored, position));
  value = static_cast<int32_t>(stored);
  return StatusNormal;
}

StatusCondition copyOf(const DcmElement& element, std::unique_ptr<DcmElement>& copy) {
  copy = duplicateOf(element);
  // A copy without a value is a failure only if the original had its value loaded. An original
  // that is not loaded may yield a copy that is not loaded either.
  if (element.isValueLoaded() && !copy->isValueLoaded()) {
    copy.reset();
    return StatusMemoryExhausted;
  }
  return StatusNormal;
}

/// Removes the first element of that tag at any depth, or all of them. Returns whether there was
/// one.
bool removeNested(DcmItem& item, DcmTagId id, bool all) {
  bool removed = false;
  for (DcmElement& element : item) {
    // When one removal is enough, the search stops at this level's own match, which is removed
    // after the loop. Sequences standing before it have been searched by then, so a match nested
    // in one of them goes first. With `all`, even a sequence that has the tag itself is searched.
    if (element.tag() == id && !all) break;
    auto* sequence = nodeCast<DcmSequenceOfItems>(&element);
    if (sequence == nullptr) continue;
    for (DcmItem& nested : *sequence) {
      // The recursive call stands on the left of `||`, because an earlier success would otherwise
      // skip it and leave later matches in place.
      removed = removeNested(nested, id, all) || removed;
      if (removed && !all) return true;
    }
  }
  // Removal at this level waits until the loop is over, so the list is not changed while it is
  // being iterated.
  return item.remove(id) != nullptr || removed;
}

}  // namespace

// An element without a value counts as present here. `containsTagWithValue` is the stricter
// question.
bool DcmItem::containsTag(DcmTagId id, bool intoSub) const {
  return findNode(id, intoSub) != nullptr;
}

bool DcmItem::containsTagWithValue(DcmTagId id, bool intoSub) const {
  const DcmNode* node = findNode(id, intoSub);
  return node != nullptr && !node->isEmpty();
}

// On failure `element` is null, and the condition tells a missing tag from a node that is not an
// element.
StatusCondition DcmItem::findElement(DcmTagId id, DcmElement*& element, bool intoSub) {
  return takeFound(findNode(id, intoSub), element);
}

StatusCondition DcmItem::findElement(DcmTagId id, const DcmElement*& element, bool intoSub) const {
  return takeFound(findNode(id, intoSub), element);
}

// Matches are added to whatever `found` already holds. If there is no match at all, the condition
// of the first search is returned and `found` stays as it was.
StatusCondition DcmItem::findAllElements(DcmTagId id, DcmNodeStack& found) const {
  DcmNodeStack path;
  RETURN_IF_BAD(findTag(id, path));
  // `path` remembers where the last match was, so it must be passed on unchanged for the search to
  // continue from there.
  do {
    found.pushNode(path.topNode());
  } while (findTag(id, path, searchContinue).good());
  // The loop ends by a search that fails, which is the normal end once something was found, so
  // success is recorded.
  return record(StatusNormal);
}

StatusCondition DcmItem::copyOfElement(DcmTagId id, std::unique_ptr<DcmElement>& copy,
                                       bool intoSub) const {
  // Clearing first means that the caller holds no stale copy if the tag is not found.
  copy.reset();
  const DcmElement* element = nullptr;
  RETURN_IF_BAD(findElement(id, element, intoSub));
  return copyOf(*element, copy);
}

// The caller keeps `element`, and the item is given a duplicate of its own.
StatusCondition DcmItem::insertCopy(const DcmElement& element, bool replaceOld) {
  std::unique_ptr<DcmElement> copy;
  RETURN_IF_BAD(copyOf(element, copy));
  return insert(std::move(copy), replaceOld);
}

// The tag of `target` selects the source, so it must be set before the call.
StatusCondition DcmItem::copyElementInto(DcmElement& target) const {
  const DcmNode* source = findNode(target.tag());
  if (source == nullptr) return DcmCondTagNotFound;
  return target.assignFrom(*source);
}

StatusCondition DcmItem::removeAndDeleteElement(DcmTagId id, bool allOccurrences, bool intoSub) {
  const bool removed =
      allOccurrences || intoSub ? removeNested(*this, id, allOccurrences) : remove(id) != nullptr;
  return record(removed ? StatusNormal : DcmCondTagNotFound);
}

// A tag that exists but is not a sequence gives `DcmCondInvalidVR` and a null pointer.
StatusCondition DcmItem::findSequence(DcmTagId id, DcmSequenceOfItems*& sequence, bool intoSub) {
  return takeFound(findNode(id, intoSub), sequence);
}

StatusCondition DcmItem::findSequence(DcmTagId id, const DcmSequenceOfItems*& sequence,
                                      bool intoSub) const {
  return takeFound(findNode(id, intoSub), sequence);
}

StatusCondition DcmItem::findSequenceItem(DcmTagId id, DcmItem*& item, int32_t number) {
  return takeItem<DcmSequenceOfItems>(findNode(id), item, number);
}

StatusCondition DcmItem::findSequenceItem(DcmTagId id, const DcmItem*& item, int32_t number) const {
  return takeItem<const DcmSequenceOfItems>(findNode(id), item, number);
}

// Creates what is missing on the way to the item: first the sequence, then as many empty items as
// it takes.
StatusCondition DcmItem::obtainSequenceItem(DcmTagId id, DcmItem*& item, int32_t number) {
  item = nullptr;
  if (!containsTag(id)) {
    RETURN_IF_BAD(addEmptyElement(DcmTagDescriptor(id, EVR_SQ)));
  }
  DcmSequenceOfItems* sequence = nullptr;
  // An existing element of another type ends the call here, before anything is appended.
  RETURN_IF_BAD(findSequence(id, sequence));

  StatusCondition existing = findSequenceItem(id, item, number);
  // Only a number out of range leads on to appending. Success and other failures are passed on as
  // they are.
  if (existing != StatusIllegalParameter) return existing;
  do {
    RETURN_IF_BAD(sequence->appendItem(std::make_unique<DcmItem>()));
  } while (int64_t{sequence->count()} <= number);
  // The loop stops as soon as the count exceeds `number`, so the item wanted is now the last.
  return findSequenceItem(id, item, kLastItem);
}

StatusCondition DcmItem::findRawText(DcmTagId id, const char*& text, bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getRawText, text);
}

StatusCondition DcmItem::findValueString(DcmTagId id, PlainString& value, uint32_t position,
                                         bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getValueString, value, position,
                    /*normalise=*/true);
}

StatusCondition DcmItem::findAllValuesString(DcmTagId id, PlainString& value, bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getAllValuesString, value, /*normalise=*/true);
}

// A missing element and an empty one both give an empty string. Use `findValueString` where the
// difference matters.
PlainString DcmItem::valueString(DcmTagId id) const {
  const DcmElement* element = find(id);
  return element ? element->valueString() : PlainString();
}

StatusCondition DcmItem::findValueAsLong(DcmTagId id, int32_t& value, uint32_t position,
                                         bool intoSub) const {
  // `getAsLong` does not touch `value` on failure, so the zero that callers get in that case is
  // set here.
  value = 0;
  const DcmElement* element = nullptr;
  RETURN_IF_BAD(findElement(id, element, intoSub));
  // The element's own VR picks the getter, so the caller need not know how the number is stored.
  switch (element->kind()) {
    case EVR_IS:
    case EVR_SL: return getAsLong(*element, &DcmElement::getValueS32, value, position);
    case EVR_SS: return getAsLong(*element, &DcmElement::getValueS16, value, position);
    case EVR_UL:
    case EVR_up: return getAsLong(*element, &DcmElement::getValueU32, value, position);
    // An element whose choice between US and SS is still open is read as unsigned, so the bits
    // 0xFFFF give 65535 and not -1.
    case EVR_US:
    case EVR_xs:
    case EVR_lt: return getAsLong(*element, &DcmElement::getValueU16, value, position);
    // Floating-point and decimal string values are refused, not rounded.
    default: return DcmCondIllegalCall;
  }
}

// In this and the following typed searches the method picks the getter, not the VR of the element.
// Whether the two fit is up to the getter, and its refusal is returned with `value` set to zero.
StatusCondition DcmItem::findValueU8(DcmTagId id, uint8_t& value, uint32_t position,
                                     bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getValueU8, value, position);
}

StatusCondition DcmItem::findValueU16(DcmTagId id, uint16_t& value, uint32_t position,
                                      bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getValueU16, value, position);
}

StatusCondition DcmItem::findValueS16(DcmTagId id, int16_t& value, uint32_t position,
                                      bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getValueS16, value, position);
}

StatusCondition DcmItem::findValueU32(DcmTagId id, uint32_t& value, uint32_t position,
                                      bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getValueU32, value, position);
}

StatusCondition DcmItem::findValueS32(DcmTagId id, int32_t& value, uint32_t position,
                                      bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getValueS32, value, position);
}

StatusCondition DcmItem::findValueF32(DcmTagId id, float& value, uint32_t position,
                                      bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getValueF32, value, position);
}

StatusCondition DcmItem::findValueF64(DcmTagId id, double& value, uint32_t position,
                                      bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getValueF64, value, position);
}

// The array searches take no position and hand out the whole value. After a failure the span is
// empty, so only the status tells that from an element without values.
StatusCondition DcmItem::findArrayU8(DcmTagId id, std::span<const uint8_t>& values,
                                     bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getArrayU8, values);
}

StatusCondition DcmItem::findArrayU16(DcmTagId id, std::span<const uint16_t>& values,
                                      bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getArrayU16, values);
}

StatusCondition DcmItem::findArrayS16(DcmTagId id, std::span<const int16_t>& values,
                                      bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getArrayS16, values);
}

StatusCondition DcmItem::findArrayU32(DcmTagId id, std::span<const uint32_t>& values,
                                      bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getArrayU32, values);
}

StatusCondition DcmItem::findArrayS32(DcmTagId id, std::span<const int32_t>& values,
                                      bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getArrayS32, values);
}

StatusCondition DcmItem::findArrayF32(DcmTagId id, std::span<const float>& values,
                                      bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getArrayF32, values);
}

StatusCondition DcmItem::findArrayF64(DcmTagId id, std::span<const double>& values,
                                      bool intoSub) const {
  return findAndGet(*this, id, intoSub, &DcmElement::getArrayF64, values);
}

}  // namespace zolpren

// Creating an element, setting its value and inserting it, in one step.

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "data/dict/tags.h"
#include "data/tree/element_factory.h"
#include "data/tree/item.h"
#include "data/tree/sequence.h"
#include "data/values/elements.h"
#include "data/values/pixel/pixel_data_element.h"

namespace zolpren {
namespace {

// Compares the VR that the tag descriptor carries, and does not look at any element in the item.
bool hasVR(const DcmTagDescriptor& tag, std::initializer_list<DcmVRKind> kinds) {
  return std::ranges::find(kinds, tag.evr()) != kinds.end();
}

/// The standard's VRs come first in the enumeration, all but UN.
bool hasStandardVR(const DcmTagDescriptor& tag) { return tag.evr() <= EVR_UT; }

std::unique_ptr<DcmElement> newElementIf(bool accepted, const DcmTagDescriptor& tag) {
  // Null is how a refused VR travels on to `setAndInsert`, which turns it into
  // `DcmCondIllegalCall`.
  return accepted ? newElementOfVR(tag) : nullptr;
}

/// A US or SS, as `vr` says, for a tag that has that VR or leaves the choice open.
std::unique_ptr<DcmElement> newShortElement(DcmTagDescriptor tag, DcmVRKind vr) {
  if (!hasVR(tag, {vr, EVR_xs, EVR_lt})) return nullptr;
  // `tag` is a copy, so the caller's descriptor keeps its open VR while the new element gets a
  // definite one. `EVR_xs` with `EVR_SS` asked for makes an SS element.
  tag.assignVR(vr);
  return newElementOfVR(tag);
}

/// For a tag that may be OB or OW. The element starts as OW.
std::unique_ptr<DcmElement> newSwitchableElement(const DcmTagDescriptor& tag) {
  // Pixel data has an element class of its own, so it must be told apart before the general case.
  if (tag == tag::PixelData) return std::make_unique<DcmPixelDataElement>(tag);
  return std::make_unique<DcmSwitchableBinaryElement>(tag);
}

/// No `element` means that the tag's VR does not fit the value.
template <typename... Arguments>
StatusCondition setAndInsert(DcmItem& item, std::unique_ptr<DcmElement> element, bool replaceOld,
                             StatusCondition (DcmElement::*setter)(Arguments...),
                             Arguments... arguments) {
  if (element == nullptr) return DcmCondIllegalCall;
  // The value is set before the item is touched. If the setter refuses it, the new element is
  // discarded and an older one with the same tag stays.
  RETURN_IF_BAD((*element.*setter)(arguments...));
  return item.insert(std::move(element), replaceOld);
}

}  // namespace

StatusCondition DcmItem::setElementText(const DcmTagDescriptor& tag, std::string_view text,
                                        bool replaceOld) {
  // Numeric VRs are accepted here too, with the setter given their value as text. A sequence is
  // excluded because it holds items, and UN and the undecided VRs fail the standard test.
  return setAndInsert(*this, newElementIf(hasStandardVR(tag) && tag.evr() != EVR_SQ, tag),
                      replaceOld, &DcmElement::setValueText, text);
}

StatusCondition DcmItem::setElementString(const DcmTagDescriptor& tag, std::string_view value,
                                          bool replaceOld) {
  // Narrower than `setElementText`: a numeric binary VR is refused even if the text would be a
  // valid number.
  return setAndInsert(*this, newElementIf(tag.vr().isStringVR(), tag), replaceOld,
                      &DcmElement::setValueString, value);
}

StatusCondition DcmItem::setElementU16(const DcmTagDescriptor& tag, uint16_t value,
                                       uint32_t position, bool replaceOld) {
  // As in the other setters with a position, the value goes into a new element. Values of an
  // element already in the item are not carried over.
  return setAndInsert(*this, newShortElement(tag, EVR_US), replaceOld, &DcmElement::setValueU16,
                      value, position);
}

StatusCondition DcmItem::setElementS16(const DcmTagDescriptor& tag, int16_t value,
                                       uint32_t position, bool replaceOld) {
  return setAndInsert(*this, newShortElement(tag, EVR_SS), replaceOld, &DcmElement::setValueS16,
                      value, position);
}

StatusCondition DcmItem::setElementU32(const DcmTagDescriptor& tag, uint32_t value,
                                       uint32_t position, bool replaceOld) {
  // Only UL itself will do. `EVR_up` is refused, although `findValueAsLong` can read it.
  return setAndInsert(*this, newElementIf(tag.evr() == EVR_UL, tag), replaceOld,
                      &DcmElement::setValueU32, value, position);
}

StatusCondition DcmItem::setElementS32(const DcmTagDescriptor& tag, int32_t value,
                                       uint32_t position, bool replaceOld) {
  // An integer string is refused as well. It has to be set through `setElementString` or
  // `setElementText`.
  return setAndInsert(*this, newElementIf(tag.evr() == EVR_SL, tag), replaceOld,
                      &DcmElement::setValueS32, value, position);
}

StatusCondition DcmItem::setElementF32(const DcmTagDescriptor& tag, float value, uint32_t position,
                                       bool replaceOld) {
  return setAndInsert(*this, newElementIf(hasVR(tag, {EVR_FL, EVR_OF}), tag), replaceOld,
                      &DcmElement::setValueF32, value, position);
}

StatusCondition DcmItem::setElementF64(const DcmTagDescriptor& tag, double value, uint32_t position,
                                       bool replaceOld) {
  // Decimal strings are not accepted, since the number would first have to be put into text.
  return setAndInsert(*this, newElementIf(tag.evr() == EVR_FD, tag), replaceOld,
                      &DcmElement::setValueF64, value, position);
}

StatusCondition DcmItem::setElementArrayU8(const DcmTagDescriptor& tag,
                                           std::span<const uint8_t> values, bool replaceOld) {
  std::unique_ptr<DcmElement> element = newElementIf(tag.evr() == EVR_OB, tag);
  if (tag.evr() == EVR_ox) {
    element = newSwitchableElement(tag);
    // A switchable element starts as OW, so pixel data given as bytes is switched to OB before the
    // array is set. Other tags with this choice stay OW. If the switch fails, the item is left
    // unchanged.
    if (tag == tag::PixelData) {
      RETURN_IF_BAD(element->changeVR(EVR_OB));
    }
  }
  return setAndInsert(*this, std::move(element), replaceOld, &DcmElement::setArrayU8, values);
}

StatusCondition DcmItem::setElementArrayU16(const DcmTagDescriptor& tag,
                                            std::span<const uint16_t> values, bool replaceOld) {
  std::unique_ptr<DcmElement> element;
  // `EVR_lt` is caught here and keeps its open VR. In `newShortElement`, which also accepts it, it
  // would become US.
  if (hasVR(tag, {EVR_AT, EVR_OW, EVR_lt})) {
    element = newElementOfVR(tag);
  } else if (tag.evr() == EVR_ox) {
    // No switch is needed for 16-bit values, because the element already starts as OW.
    element = newSwitchableElement(tag);
  } else {
    element = newShortElement(tag, EVR_US);
  }
  return setAndInsert(*this, std::move(element), replaceOld, &DcmElement::setArrayU16, values);
}

StatusCondition DcmItem::setElementArrayS16(const DcmTagDescriptor& tag,
                                            std::span<const int16_t> values, bool replaceOld) {
  // SS and the undecided VRs are accepted, but unlike the unsigned variant this one takes no OW.
  return setAndInsert(*this, newShortElement(tag, EVR_SS), replaceOld, &DcmElement::setArrayS16,
                      values);
}

StatusCondition DcmItem::addEmptyElement(const DcmTagDescriptor& tag, bool replaceOld) {
  // UN and the undecided VRs fail the first test, and the four binary integer VRs are refused by
  // name. SQ passes, which `obtainSequenceItem` relies on to create a missing sequence.
  if (!hasStandardVR(tag) || hasVR(tag, {EVR_US, EVR_SS, EVR_UL, EVR_SL})) {
    return DcmCondIllegalCall;
  }
  return insert(newElementOfVR(tag), replaceOld);
}

// `content` is taken by value and moved into the sequence, so a caller that moves its item in
// avoids a copy.
StatusCondition DcmItem::setSingleItemSequence(DcmTagId id, DcmItem content) {
  auto sequence = std::make_unique<DcmSequenceOfItems>(id);
  // The new sequence is complete before it is inserted. A failure here leaves an existing sequence
  // alone, while success replaces it with all its items.
  RETURN_IF_BAD(sequence->appendItem(std::make_unique<DcmItem>(std::move(content))));
  return insert(std::move(sequence), /*replaceOld=*/true);
}

}  // namespace zolpren

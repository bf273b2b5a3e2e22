/*
 * Picks the class of an element from its tag, VR and value length, and builds it. The full path is
 * `createElementForVR`: it may first swap UN for the dictionary's VR, then turns away tags without
 * a value, then lets `newElementInContext` weigh tag and length, which falls back on the plain
 * switch of `newElementOfVR`. The `newElementForTag` pair wraps that path for callers with a
 * constant tag.
 */
#include "data/tree/element_factory.h"

#include <utility>

#include "data/base/switches.h"
#include "data/dict/tags.h"
#include "data/tree/private_creator_cache.h"
#include "data/tree/sequence.h"
#include "data/values/elements.h"
#include "data/values/pixel/pixel_data_element.h"

namespace zolpren {
namespace {

template <typename Element>
std::unique_ptr<DcmElement> make(const DcmTagDescriptor& tag, uint32_t length) {
  return std::make_unique<Element>(tag, length);
}

/// Overlays lie in the even groups 6000 to 601E.
bool isOverlayData(DcmTagId id) {
  // The mask clears bits 1 to 4, so groups 6004 and 601E both become 6000 and match. Bit 0
  // survives and keeps out odd groups such as 6003; bit 5 survives and keeps out 6020.
  constexpr uint16_t kOverlayGroupMask = 0xFFE1;
  return id.inGroup(id.groupNumber() & kOverlayGroupMask) == tag::OverlayData;
}

/// Gives a UN the VR that the dictionary has for it, if it has one.
bool takeDictionaryVR(DcmTagDescriptor& tag, const DcmPrivateCreatorCache* creators) {
  DcmTagDescriptor known(tag.id());
  // The creator has to be attached before the second lookup, which can then take it into account.
  // Without a cache or a matching creator, the lookup by tag number alone stands.
  if (auto creator = creators != nullptr ? creators->findPrivateCreator(tag) : nullptr) {
    known.sharePrivateCreator(std::move(creator));
    known.lookUpDictionary();
  }
  if (known.evr() == EVR_unknown) return false;
  tag.assignVR(known.vr());
  return true;
}

StatusCondition meaningOfValuelessTag(DcmTagId id) {
  if (id == tag::SequenceDelimitationItem) return DcmCondSequenceEnd;
  if (id == tag::ItemDelimitationItem) return DcmCondItemEnd;
  return DcmCondInvalidTag;
}

/// The class where the tag or an undefined length has a say besides the VR.
std::unique_ptr<DcmElement> newElementInContext(const DcmTagDescriptor& tag, uint32_t length) {
  const DcmVRKind vr = tag.evr();
  const bool delimited = length == kUndefinedLength;
  if (vr == EVR_OB || vr == EVR_OW || vr == EVR_ox) {
    if (tag == tag::PixelData) return make<DcmPixelDataElement>(tag, length);
    if (isOverlayData(tag)) return make<DcmOverlayDataElement>(tag, length);
    // Pixel and overlay data have returned by now, so an undefined length does not turn them into
    // plain sequences. An ox of undefined length goes on to the binary element.
    if (delimited && vr != EVR_ox) return make<DcmSequenceOfItems>(tag, length);
  } else if (vr == EVR_UL || vr == EVR_up) {
    // The dictionary is asked by tag number because a UL in the data may really be a record
    // offset. The element then gets `known`, and so the VR up, instead of the caller's descriptor.
    const DcmTagDescriptor known(tag.id());
    if (known.evr() == EVR_up) return make<DcmRecordOffsetElement>(known, length);
  } else if (delimited && vr >= EVR_item) {
    // The test above relies on the order of the `DcmVRKind` enumerators. The copy takes the VR SQ,
    // while the caller's tag keeps its own.
    DcmTagDescriptor sequenceTag = tag;
    sequenceTag.assignVR(EVR_SQ);
    return std::make_unique<DcmSequenceOfItems>(sequenceTag, length,
                                                readUndefinedLengthUNAsSequence.get());
  }
  return newElementOfVR(tag, length);
}

}  // namespace

std::unique_ptr<DcmElement> newElementOfVR(const DcmTagDescriptor& tag, uint32_t length) {
  switch (tag.evr()) {
    case EVR_AE: return make<DcmAppEntityElement>(tag, length);
    case EVR_AS: return make<DcmAgeStringElement>(tag, length);
    case EVR_AT: return make<DcmTagValueElement>(tag, length);
    case EVR_CS: return make<DcmCodeStringElement>(tag, length);
    case EVR_DA: return make<DcmDateElement>(tag, length);
    case EVR_DS: return make<DcmDecimalStringElement>(tag, length);
    case EVR_DT: return make<DcmDateTimeElement>(tag, length);
    case EVR_FL: return make<DcmFloat32Element>(tag, length);
    case EVR_FD: return make<DcmFloat64Element>(tag, length);
    case EVR_IS: return make<DcmIntegerStringElement>(tag, length);
    case EVR_LO: return make<DcmLongStringElement>(tag, length);
    case EVR_LT: return make<DcmLongTextElement>(tag, length);
    case EVR_OF: return make<DcmOtherFloatElement>(tag, length);
    case EVR_PN: return make<DcmPersonNameElement>(tag, length);
    case EVR_SH: return make<DcmShortStringElement>(tag, length);
    case EVR_SL: return make<DcmSLongElement>(tag, length);
    case EVR_SQ: return make<DcmSequenceOfItems>(tag, length);
    case EVR_SS: return make<DcmSShortElement>(tag, length);
    case EVR_ST: return make<DcmShortTextElement>(tag, length);
    case EVR_TM: return make<DcmTimeElement>(tag, length);
    case EVR_UI: return make<DcmUIDElement>(tag, length);
    case EVR_UL:
    case EVR_up: return make<DcmULongElement>(tag, length);
    case EVR_US:
    case EVR_xs: return make<DcmUShortElement>(tag, length);
    case EVR_UT: return make<DcmUnlimitedTextElement>(tag, length);
    default: return make<DcmBinaryElement>(tag, length);
  }
}

StatusCondition createElementForVR(std::unique_ptr<DcmElement>& element, DcmTagDescriptor& tag,
                                   uint32_t length, const DcmPrivateCreatorCache* creators,
                                   bool& converted) {
  element.reset();
  // The dictionary step comes last in the chain because it changes `tag`, and it must precede the
  // class choice, which goes by the new VR.
  converted = tag.evr() == EVR_UN && length != kUndefinedLength &&
              convertUnknownVRToDictionaryVR.get() && takeDictionaryVR(tag, creators);
  if (tag.evr() == EVR_na) return meaningOfValuelessTag(tag);
  element = newElementInContext(tag, length);
  return StatusNormal;
}

StatusCondition newElementForTag(std::unique_ptr<DcmElement>& element, const DcmTagDescriptor& tag,
                                 uint32_t length) {
  // Conversion may change the descriptor, so it works on a copy. The caller does not learn of a
  // conversion.
  DcmTagDescriptor copy = tag;
  bool converted = false;
  return createElementForVR(element, copy, length, nullptr, converted);
}

std::unique_ptr<DcmElement> newElementForTagOrNull(const DcmTagDescriptor& tag, uint32_t length) {
  std::unique_ptr<DcmElement> element;
  newElementForTag(element, tag, length).ignore();
  return element;
}

}  // namespace zolpren

/*
 * Keeps overlay planes and moves them between datasets and a list. A plane stores its group as an
 * 8-bit offset, from which the full number is derived for writing and for lookups, so moving it to
 * another group changes that one byte and none of its elements. One attribute table serves all
 * groups, because the group is handed over with each read or write. Changing a group and adding
 * from an image both make sure that the new group is free before they alter the list.
 */
#include "pstate/graphics/presentation_overlay.h"

#include <utility>

#include "pstate/common/attribute_checker.h"

namespace zolpren {
namespace {

uint16_t groupAt(uint8_t offset) { return static_cast<uint16_t>(kOverlayGroups.front() + offset); }

// `group` has to come from `kOverlayGroups`, since the cast would silently cut off a larger
// distance. The callers here either loop over these groups or test for them first.
uint8_t offsetOf(uint16_t group) { return static_cast<uint8_t>(group - kOverlayGroups.front()); }

bool hasOverlayData(const DcmItem& item, uint16_t group) {
  return item.containsTag(tag::OverlayData.inGroup(group));
}

// Reads into a local first, so `output` keeps its value when the getter fails, whatever the getter
// does to its argument. `overlayGeometry` relies on this.
template <typename Number>
StatusCondition readInto(Number& output, const DcmElement& element, uint32_t position,
                         StatusCondition (DcmElement::*getValue)(Number&, uint32_t) const) {
  Number value = 0;
  RETURN_IF_BAD((element.*getValue)(value, position));
  output = value;
  return StatusNormal;
}

}  // namespace

AttributeTable<PresentationOverlay> PresentationOverlay::attributes() {
  using Self = PresentationOverlay;
  static constexpr Attribute<Self> kRows[] = {
      always<&Self::overlayRows_>,          always<&Self::overlayColumns_>,
      always<&Self::overlayType_>,          always<&Self::overlayOrigin_>,
      always<&Self::overlayBitsAllocated_>, always<&Self::overlayBitPosition_>,
      ifSet<&Self::overlayData_>,           ifSet<&Self::overlayDescription_>,
      ifSet<&Self::overlayLabel_>,
  };
  return AttributeTable<Self>(kRows);
}

StatusCondition PresentationOverlay::readFromItem(const DcmItem& item, uint8_t offsetToRead,
                                                  uint8_t offsetToKeep) {
  // The offset to read says where the attributes lie in `item`, and the one kept says where the
  // plane is written later. Reading 2 and keeping 4 takes the values from group 6002 and writes
  // them to 6004.
  overlayGroup_ = offsetToKeep == kSameOffset ? offsetToRead : offsetToKeep;

  AttributeChecker check(log(), "presentation state contains an overlay with ");
  check.include(attributes().read(*this, item, groupAt(offsetToRead)));
  check.require(overlayRows_, "overlayRows");
  check.require(overlayColumns_, "overlayColumns");
  check.require(overlayType_, "overlayType");
  check.require(overlayOrigin_, "overlayOrigin", 2);
  check.require(overlayBitsAllocated_, "overlayBitsAllocated");
  check.require(overlayBitPosition_, "overlayBitPosition");
  check.requireValue(overlayData_, "overlayData");
  return check.result();
}

StatusCondition PresentationOverlay::writeToItem(DcmItem& item) const {
  return attributes().write(*this, item, groupNumber());
}

uint16_t PresentationOverlay::groupNumber() const { return groupAt(overlayGroup_); }

bool PresentationOverlay::isSuitableAsShutter(uint32_t width, uint32_t height) const {
  int16_t left = 0;
  int16_t top = 0;
  uint16_t columns = 0;
  uint16_t rows = 0;
  // An origin of 1\1 is the top left pixel of the image. For an image of 512 by 512, a plane of
  // that size at 1\1 fits, but one at 1\2 does not. A plane whose geometry cannot be read is
  // unsuitable, not an error.
  if (isROI() || overlayGeometry(left, top, columns, rows).bad()) return false;
  return left == 1 && top == 1 && columns == width && rows == height;
}

StatusCondition PresentationOverlay::overlayGeometry(int16_t& left, int16_t& top, uint16_t& width,
                                                     uint16_t& height) const {
  // The origin holds the row before the column, so `left` is its second value: 5\9 gives top 5 and
  // left 9.
  RETURN_IF_BAD(readInto(left, overlayOrigin_, 1, &DcmElement::getValueS16));
  RETURN_IF_BAD(readInto(top, overlayOrigin_, 0, &DcmElement::getValueS16));
  RETURN_IF_BAD(readInto(width, overlayColumns_, 0, &DcmElement::getValueU16));
  return readInto(height, overlayRows_, 0, &DcmElement::getValueU16);
}

StatusCondition PresentationOverlayList::readFromItem(const DcmItem& item) {
  for (const uint16_t group : kOverlayGroups) {
    // A group that has other overlay attributes but no OverlayData is passed over without an
    // error.
    if (!hasOverlayData(item, group)) continue;
    RETURN_IF_BAD(append(makeItem()).readFromItem(item, offsetOf(group)));
  }
  return StatusNormal;
}

StatusCondition PresentationOverlayList::writeToItem(DcmItem& item) const {
  for (const PresentationOverlay& overlay : *this) {
    RETURN_IF_BAD(overlay.writeToItem(item));
  }
  return StatusNormal;
}

const PresentationOverlay* PresentationOverlayList::findOverlayGroup(uint16_t group) const {
  return findIf([group](const auto& overlay) { return overlay.groupNumber() == group; });
}

StatusCondition PresentationOverlayList::removeOverlay(size_t index) {
  // The plane that `take` hands over is dropped at once, which destroys it.
  return take(index) ? StatusNormal : DcmCondIllegalCall;
}

StatusCondition PresentationOverlayList::changeOverlayGroup(size_t index, uint16_t newGroup) {
  PresentationOverlay* overlay = itemAt(index);
  if (!overlay || !isOneOf(kOverlayGroups, newGroup)) return DcmCondIllegalCall;
  // This has to come before the search for an occupied group, which would find this very plane and
  // refuse.
  if (overlay->groupNumber() == newGroup) return StatusNormal;
  if (haveOverlayGroup(newGroup)) return DcmCondIllegalCall;
  overlay->assignGroupOffset(newGroup);
  return StatusNormal;
}

StatusCondition PresentationOverlayList::addOverlayFromImage(const DcmItem& image,
                                                             uint16_t groupInImage,
                                                             uint16_t newGroup) {
  if (!isOneOf(kOverlayGroups, groupInImage) || !isOneOf(kOverlayGroups, newGroup)) {
    return DcmCondIllegalCall;
  }
  if (haveOverlayGroup(newGroup)) return DcmCondIllegalCall;
  if (!hasOverlayData(image, groupInImage)) return DcmCondTagNotFound;

  // The plane is filled before it joins the list, so a failed read leaves the list as it was.
  // `readFromItem` of the list, in contrast, appends first.
  std::unique_ptr<PresentationOverlay> overlay = makeItem();
  RETURN_IF_BAD(overlay->readFromItem(image, offsetOf(groupInImage), offsetOf(newGroup)));
  append(std::move(overlay));
  return StatusNormal;
}

}  // namespace zolpren

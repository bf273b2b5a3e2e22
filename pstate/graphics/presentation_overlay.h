#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pstate/common/attribute_table.h"
#include "pstate/common/owned_list.h"
#include "pstate/common/repeating_groups.h"

namespace zolpren {

/// An overlay plane that a presentation state carries itself (PS3.3 C.9.2). It shows only when its
/// group is activated on a layer, or is that of the bitmap shutter.
class PresentationOverlay : public LoggingObject {
 public:
  /// As the offset to keep: the one that was read.
  static constexpr uint8_t kSameOffset = 0xFF;

  /// Offsets count from group 6000. The values are not checked against each other.
  StatusCondition readFromItem(const DcmItem& item, uint8_t offsetToRead,
                               uint8_t offsetToKeep = kSameOffset);
  StatusCondition writeToItem(DcmItem& item) const;

  uint16_t groupNumber() const;

  /// Takes the low byte of `group` as the offset.
  void assignGroupOffset(uint16_t group) { overlayGroup_ = static_cast<uint8_t>(group); }

  std::string_view overlayLabelText() const { return overlayLabel_.text(); }
  std::string_view overlayDescriptionText() const { return overlayDescription_.text(); }
  bool isROI() const { return overlayType_.valueString() == "R"; }

  /// Whether the plane is graphics, and covers exactly an image of that size.
  bool isSuitableAsShutter(uint32_t width, uint32_t height) const;

  /// The origin counts from 1. A failure leaves the remaining outputs alone.
  StatusCondition overlayGeometry(int16_t& left, int16_t& top, uint16_t& width,
                                  uint16_t& height) const;

  /// For an image to draw the plane from. It borrows the data.
  const DcmOverlayDataElement& dataElement() const { return overlayData_; }
  const DcmLongStringElement& labelElement() const { return overlayLabel_; }
  const DcmLongStringElement& descriptionElement() const { return overlayDescription_; }

 private:
  static AttributeTable<PresentationOverlay> attributes();

  uint8_t overlayGroup_ = 0;
  DcmUShortElement overlayRows_{tag::OverlayRows};
  DcmUShortElement overlayColumns_{tag::OverlayColumns};
  DcmCodeStringElement overlayType_{tag::OverlayType};
  DcmSShortElement overlayOrigin_{tag::OverlayOrigin};
  DcmUShortElement overlayBitsAllocated_{tag::OverlayBitsAllocated};
  DcmUShortElement overlayBitPosition_{tag::OverlayBitPosition};
  DcmOverlayDataElement overlayData_{tag::OverlayData};
  DcmLongStringElement overlayDescription_{tag::OverlayDescription};
  DcmLongStringElement overlayLabel_{tag::OverlayLabel};
};

/// The planes of a presentation state, each in a group of its own out of `kOverlayGroups`. Any
/// other group, and an index past the end, is `DcmCondIllegalCall`. Activations are not touched.
class PresentationOverlayList : public OwnedList<PresentationOverlay> {
 public:
  /// Appends every group of a presentation state or an image that has OverlayData, up to and
  /// including the first that fails.
  StatusCondition readFromItem(const DcmItem& item);
  StatusCondition writeToItem(DcmItem& item) const;

  size_t overlayCount() const { return size(); }
  const PresentationOverlay* overlayAt(size_t index) const { return itemAt(index); }

  /// Null when no plane lies in that group.
  const PresentationOverlay* findOverlayGroup(uint16_t group) const;
  bool haveOverlayGroup(uint16_t group) const { return findOverlayGroup(group) != nullptr; }

  StatusCondition removeOverlay(size_t index);
  StatusCondition changeOverlayGroup(size_t index, uint16_t newGroup);

  /// Copies a plane of `image`. One without OverlayData is `DcmCondTagNotFound`.
  StatusCondition addOverlayFromImage(const DcmItem& image, uint16_t groupInImage,
                                      uint16_t newGroup);
};

}  // namespace zolpren

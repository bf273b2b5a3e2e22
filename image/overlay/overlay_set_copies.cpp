// A geometric copy lays every plane at the corner of a grid of the set's size and transforms that.

#include <algorithm>
#include <vector>

#include "image/base/messages.h"
#include "image/geometry/scaler.h"
#include "image/overlay/overlay_set.h"

namespace zolpren {
namespace {

/// `size` scaled, but no larger than the copy of the image: a plane keeps only what the copy shows.
FrameSize scaleSize(FrameSize size, double xFactor, double yFactor, FrameSize image) {
  const auto scaled = [](uint16_t length, double factor, uint16_t limit) {
    return static_cast<uint16_t>(
        std::clamp<int64_t>(scaleOverlayPosition(length, factor), 0, limit));
  };
  return {scaled(size.columns, xFactor, image.columns), scaled(size.rows, yFactor, image.rows)};
}

}  // namespace

/// `size` is that of the new set, if it can have one. `adjust(plane)` transforms each new plane,
/// and is false when it cannot.
template <typename Adjust>
void DiOverlaySet::buildCopyPlanes(const DiOverlaySet& source, std::optional<FrameSize> size,
                                   Adjust adjust) {
  size_ = size.value_or(FrameSize{});
  frames_ = source.frames_;
  addedPlanes_ = source.addedPlanes_;
  if (source.count() == 0) return;
  planes_ = makeRef<DiOverlayBitplaneList>();
  if (source.size_.area() == 0) return;
  for (uint16_t slot = 0; slot < DiOverlayBitplaneList::kCapacity; ++slot) {
    const auto& plane = source.planes_->slots[slot];
    if (!plane) continue;
    DiOverlayBitplane& copy = planes_->slots[slot].emplace(*plane, source.size_);
    if (!size || !copy.isValid() || !adjust(copy)) {
      giveUpCopy(source);
      return;
    }
  }
}

void DiOverlaySet::giveUpCopy(const DiOverlaySet& source) {
  planes_->slots = {};
  imageWarning("different number of overlay planes for scaled and unscaled image !");
  source.forEachPlane(
      [&](const DiOverlayBitplane& plane) { lostVisiblePlanes_ |= plane.isVisible(); });
}

DiOverlaySet::DiOverlaySet(const DiOverlaySet& source, int32_t left, int32_t top, FrameSize region,
                           FrameSize image) {
  const double xFactor = static_cast<double>(image.columns) / region.columns;
  const double yFactor = static_cast<double>(image.rows) / region.rows;
  left_ = scaleOverlayPosition(source.left_ + left, xFactor);
  top_ = scaleOverlayPosition(source.top_ + top, yFactor);
  // The index maps by which the image's samples are scaled.
  const std::vector<uint16_t> columnMap = nearestPositions(region.columns, image.columns);
  const std::vector<uint16_t> rowMap = nearestPositions(region.rows, image.rows);
  const DiScaledAxis columns(source.left_ + left, left_, region.columns, columnMap);
  const DiScaledAxis rows(source.top_ + top, top_, region.rows, rowMap);
  buildCopyPlanes(
      source, scaleSize(source.size_, xFactor, yFactor, image),
      [&](DiOverlayBitplane& plane) { return plane.scaleGeometry(columns, rows, size_); });
  // The maps can show a plane on more places than the factor gives the set, and a set that seems
  // empty would pass no plane on to the next copy.
  forEachPlane([this](const DiOverlayBitplane& plane) { coverPlane(plane); });
}

DiOverlaySet::DiOverlaySet(const DiOverlaySet& source, bool horizontal, bool vertical,
                           FrameSize image)
    : left_(horizontal ? 0 : source.left_), top_(vertical ? 0 : source.top_) {
  buildCopyPlanes(source, source.size_, [&](DiOverlayBitplane& plane) {
    plane.flipGeometry(horizontal, vertical, {source.left_, source.top_, image});
    return true;
  });
}

DiOverlaySet::DiOverlaySet(const DiOverlaySet& source, int degree, FrameSize rotatedImage) {
  if (!isQuarterTurn(degree) && degree != kHalfTurn) {
    left_ = source.left_;
    top_ = source.top_;
  }
  buildCopyPlanes(source, source.size_.turnedBy(degree), [&](DiOverlayBitplane& plane) {
    plane.rotateGeometry(degree, {source.left_, source.top_, rotatedImage});
    return true;
  });
}

}  // namespace zolpren

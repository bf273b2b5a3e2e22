// A geometric copy treats all planes of a set as one 16-bit image, with one bit for each.

#include "image/base/messages.h"
#include "image/geometry/flipper.h"
#include "image/geometry/rotator.h"
#include "image/geometry/scaler.h"
#include "image/overlay/overlay_set.h"
#include "image/overlay/reader.h"

namespace zolpren {
namespace {

/// Nothing when the result is beyond 16 bits.
std::optional<FrameSize> scaleSize(FrameSize size, double xFactor, double yFactor) {
  const int64_t columns = scaleOverlayPosition(size.columns, xFactor);
  const int64_t rows = scaleOverlayPosition(size.rows, yFactor);
  if (std::min(columns, rows) < 0 || std::max(columns, rows) > UINT16_MAX) {
    return std::nullopt;
  }
  return FrameSize{static_cast<uint16_t>(columns), static_cast<uint16_t>(rows)};
}

}  // namespace

SampleBuffer DiOverlaySet::packPlanes() const {
  SampleBuffer packed = SampleBuffer::zeroed(DiRepresentation::Unsigned16, size_.area() * frames_);
  for (uint16_t slot = 0; packed && slot < DiOverlayBitplaneList::kCapacity; ++slot) {
    const auto& plane = planes_->slots[slot];
    if (!plane) {
      continue;
    }
    DiOverlayReader reader(*plane);
    for (size_t frame = 0; reader.selectFrame(plane->frameOrigin() + frame); ++frame) {
      const std::span<uint16_t> words = packed.view<uint16_t>().subspan(frame * size_.area());
      reader.forEachBit(plane->dataArea(), size_.columns, [=](size_t index, bool bit) {
        words[index] |= static_cast<uint16_t>(unsigned{bit} << slot);
      });
    }
  }
  return packed;
}

/// `transform(from, to)` makes the new packed image of frames of `size`, and `adjust(plane)` then
/// moves each plane to its new place.
template <typename Transform, typename Adjust>
void DiOverlaySet::buildCopyPlanes(const DiOverlaySet& source, std::optional<FrameSize> size,
                                   Transform transform, Adjust adjust) {
  size_ = size.value_or(FrameSize{});
  frames_ = source.frames_;
  addedPlanes_ = source.addedPlanes_;
  if (source.count() == 0) {
    return;
  }
  planes_ = makeRef<DiOverlayBitplaneList>();
  if (source.size_.area() == 0) {
    return;
  }

  const auto fillPackedImage = [&] {
    SampleBuffer& to = planes_->packedImage;
    to = SampleBuffer(DiRepresentation::Unsigned16, size_.area() * frames_);
    const bool isPacked = source.planes_->isPacked;
    const SampleBuffer repacked = to && !isPacked ? source.packPlanes() : SampleBuffer();
    const SampleBuffer& from = isPacked ? source.planes_->packedImage : repacked;
    if (!from || !to) {
      return false;
    }
    transform(from, to);
    return true;
  };
  if (!size || (size_.area() != 0 && !fillPackedImage())) {
    imageWarning("different number of overlay planes for scaled and unscaled image !");
    source.forEachPlane(
        [&](const DiOverlayBitplane& plane) { lostVisiblePlanes_ |= plane.isVisible(); });
    return;
  }

  const std::span<const uint16_t> words = planes_->packedImage.view<uint16_t>();
  for (uint16_t slot = 0; slot < DiOverlayBitplaneList::kCapacity; ++slot) {
    if (const auto& plane = source.planes_->slots[slot]) {
      adjust(planes_->slots[slot].emplace(*plane, slot, words, size_));
    }
  }
  planes_->isPacked = true;
}

DiOverlaySet::DiOverlaySet(const DiOverlaySet& source, int32_t left, int32_t top, double xFactor,
                           double yFactor)
    : left_(scaleOverlayPosition(source.left_ + left, xFactor)),
      top_(scaleOverlayPosition(source.top_ + top, yFactor)) {
  buildCopyPlanes(
      source, scaleSize(source.size_, xFactor, yFactor),
      [&](const SampleBuffer& from, SampleBuffer& to) {
        DiScaler(source.size_, size_, frames_).scalePlanes(from, to);
      },
      [&](DiOverlayBitplane& plane) { plane.scaleGeometry(xFactor, yFactor); });
}

DiOverlaySet::DiOverlaySet(const DiOverlaySet& source, bool horizontal, bool vertical,
                           FrameSize image)
    : left_(horizontal ? 0 : source.left_), top_(vertical ? 0 : source.top_) {
  buildCopyPlanes(
      source, source.size_,
      [&](const SampleBuffer& from, SampleBuffer& to) {
        DiFlipper(size_, frames_).flipPlanes(from, to, horizontal, vertical);
      },
      [&](DiOverlayBitplane& plane) {
        plane.flipGeometry(horizontal, vertical, {source.left_, source.top_, image});
      });
}

DiOverlaySet::DiOverlaySet(const DiOverlaySet& source, int degree, FrameSize rotatedImage) {
  if (!isQuarterTurn(degree) && degree != kHalfTurn) {
    left_ = source.left_;
    top_ = source.top_;
  }
  buildCopyPlanes(
      source, source.size_.turnedBy(degree),
      [&](const SampleBuffer& from, SampleBuffer& to) {
        DiRotator(source.size_, frames_).rotatePlanes(from, to, degree);
      },
      [&](DiOverlayBitplane& plane) {
        plane.rotateGeometry(degree, {source.left_, source.top_, rotatedImage});
      });
}

}  // namespace zolpren

/*
 * Builds an image from overlay planes alone: it shows them all, sizes a canvas from the origin to
 * their furthest right and bottom edges, and fills it with zero samples as the background for
 * later rendering.
 */
#include "image/picture/photometric_images.h"

#include <algorithm>
#include <utility>

namespace zolpren {

DiMonoBufferImage::DiMonoBufferImage(DiSourceDocument* document, DiStatus status)
    : DiMonoPlainImage(document, status, Bare{}) {
  if (document == nullptr) {
    refuseDocument();
    return;
  }
  const auto& planes = overlays_[kDatasetOverlays] = makeRef<DiOverlaySet>(document);
  planes->showAllPlanes();
  traits_.bitDepth = 1;
  traits_.frames.count = planes->frames();

  int64_t right = 0;
  int64_t bottom = 0;
  uint64_t storedPixels = 0;
  planes->forEachPlane([&](const DiOverlayBitplane& plane) {
    right = std::max(right, plane.rightRelativeTo(0));
    bottom = std::max(bottom, plane.bottomRelativeTo(0));
    storedPixels += plane.area().size.area() * plane.frames();
  });
  // A side of 0 means that no plane reaches past the origin; one above UINT16_MAX would be cut by
  // the casts below.
  if (std::min(right, bottom) == 0 || std::max(right, bottom) > UINT16_MAX) {
    refuseSize(bottom, right);
    return;
  }
  traits_.size = {static_cast<uint16_t>(right), static_cast<uint16_t>(bottom)};

  SampleBuffer canvas;
  // The canvas size is weighed against the stored overlay pixels before any memory is requested.
  if (mayFillUp(size().area() * frameCount(), storedPixels)) {
    canvas = SampleBuffer::zeroed(DiRepresentation::Unsigned8, size().area() * frameCount());
  }
  if (!canvas) {
    refuseStore();
    return;
  }
  store_ = std::make_unique<DiMonoSampleStore>(std::move(canvas));
  store_->noteBlankFrames(size(), 0);
}

}  // namespace zolpren

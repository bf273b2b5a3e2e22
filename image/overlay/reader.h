#pragma once

#include <cstddef>
#include <cstdint>

#include "image/overlay/bitplane.h"

namespace zolpren {

/// Walks the bits of a plane, which must outlive it. Whatever lies outside the plane's data reads
/// as clear.
class DiOverlayReader {
 public:
  explicit DiOverlayReader(const DiOverlayBitplane& plane) : plane_(plane) {}

  /// False when the plane has nothing for that image frame, or lies wholly left of or above the
  /// image. Reading needs a selected frame.
  bool selectFrame(uint64_t frame) {
    frame_ = frame - plane_.frameOrigin();
    return plane_.isValid() && frame_ < plane_.frames() && plane_.rightRelativeTo(0) > 0 &&
           plane_.bottomRelativeTo(0) > 0;
  }

  /// Goes to a position in overlay coordinates.
  void moveTo(int64_t column, int64_t row) {
    column_ = column - plane_.area().left + plane_.startLeft_;
    rowStart_ = plane_.grid_.rowStart(frame_, row - plane_.area().top + plane_.startTop_);
  }

  /// The bit at the position, which moves one to the right.
  bool nextBit() { return plane_.grid_.bitAt(rowStart_, column_++); }

  /// Calls `visit(index, bit)` for every pixel of `area`, where `index` is the pixel's place in a
  /// picture that begins at the area's corner and has rows of `stride` pixels.
  template <typename Visit>
  void forEachBit(const DiOverlayArea& area, size_t stride, Visit visit) {
    const FrameSize size = area.size;
    for (size_t y = 0; y < size.rows; ++y) {
      moveTo(area.left, area.top + static_cast<int64_t>(y));
      for (size_t x = 0; x < size.columns; ++x) {
        visit(y * stride + x, nextBit());
      }
    }
  }

 private:
  const DiOverlayBitplane& plane_;
  uint64_t frame_ = 0;
  uint64_t rowStart_ = 0;
  int64_t column_ = 0;
};

}  // namespace zolpren

#pragma once

#include <cstddef>
#include <cstdint>

#include "image/overlay/bitplane.h"

namespace zolpren {

/// Walks the bits of a plane, which must outlive it. Whatever lies outside the plane's data reads
/// as clear.
class DiOverlayReader {
 public:
  explicit DiOverlayReader(const DiOverlayBitplane& plane)
      : plane_(plane), words_(plane.data_.data()), step_(plane.bitsAllocated_) {}

  /// False when the plane has nothing for that image frame, or lies wholly left of or above the
  /// image. Reading needs a selected frame.
  bool selectFrame(uint64_t frame) {
    frame_ = frame - plane_.frameOrigin();
    return plane_.isValid() && !plane_.data_.empty() && frame_ < plane_.frames() &&
           plane_.rightRelativeTo(0) > 0 && plane_.bottomRelativeTo(0) > 0;
  }

  /// Goes to a position in overlay coordinates.
  void moveTo(int64_t column, int64_t row) {
    // Positions before the data wrap round, and so compare as lying beyond it.
    const DiOverlayArea data = plane_.dataArea();
    const auto dataRow = static_cast<uint64_t>(row - data.top);
    column_ = static_cast<uint64_t>(column - data.left);
    rowLength_ = dataRow < data.size.rows ? data.size.columns : 0;
    const uint64_t pixel = (frame_ * data.size.rows + dataRow) * data.size.columns + column_;
    bitCursor_ = pixel * step_ + plane_.bitPosition_;
  }

  /// The bit at the position, which moves one to the right.
  bool nextBit() {
    const uint64_t bit = bitCursor_;
    bitCursor_ += step_;
    return column_++ < rowLength_ && (words_[bit / kWordBits] >> (bit % kWordBits) & 1) != 0;
  }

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
  static constexpr uint64_t kWordBits = 16;

  const DiOverlayBitplane& plane_;
  const uint16_t* words_;
  uint64_t step_;
  uint64_t frame_ = 0;
  uint64_t column_ = 0;
  uint64_t rowLength_ = 0;
  uint64_t bitCursor_ = 0;
};

}  // namespace zolpren

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "image/base/frame_size.h"
#include "image/base/sample_buffer.h"

namespace zolpren {

/// Overlay bits as they are stored: a cell of `bitsAllocated` bits for each pixel, lowest bit
/// first.
struct DiStoredBits {
  std::span<const uint16_t> words;
  FrameSize size;
  uint16_t bitsAllocated = 1;
  /// The bit of each cell that holds the overlay.
  uint16_t bitPosition = 0;
};

/// Frames of one-bit pixels, with a bit offset for every column and every row.
///
/// Scaling, flipping and turning rearrange the offsets and never the bits. A grid therefore takes
/// memory for its sides, not for its area, however far a small file gets it enlarged.
class DiOverlayBitGrid {
 public:
  DiOverlayBitGrid() = default;
  /// Borrows the words.
  explicit DiOverlayBitGrid(const DiStoredBits& stored);
  /// Takes over words that hold one bit for each pixel. Copies of the grid share them.
  DiOverlayBitGrid(SampleBuffer words, FrameSize size);

  bool ownsBits() const { return owned_ != nullptr; }
  FrameSize size() const {
    return {static_cast<uint16_t>(columns_.size()), static_cast<uint16_t>(rows_.size())};
  }

  /// Adds clear pixels to the right and below, up to `size`; never removes any.
  void padTo(FrameSize size);
  /// Rearranges the pixels: column i becomes the former column `columns[i]`, row j the former row
  /// `rows[j]`. Places outside the former grid are clear. At most 65535 of each.
  void pick(std::span<const int64_t> columns, std::span<const int64_t> rows);
  void flip(bool horizontal, bool vertical);
  void transpose() { columns_.swap(rows_); }

  /// Where a row of a frame begins, for `bitAt`.
  uint64_t rowStart(uint64_t frame, int64_t row) const {
    return frame * bitsPerFrame_ + offsetAt(rows_, row);
  }

  /// A pixel of that row. Whatever lies outside the grid is clear.
  bool bitAt(uint64_t start, int64_t column) const {
    const uint64_t bit = start + offsetAt(columns_, column);
    const uint64_t word = bit / kWordBits;
    return word < words_.size() && (words_[word] >> (bit % kWordBits) & 1) != 0;
  }

 private:
  using Offsets = std::vector<uint64_t>;

  static constexpr uint64_t kWordBits = 16;
  /// Beyond any data, and small enough to be added twice.
  static constexpr uint64_t kNowhere = uint64_t{1} << 62;

  static Offsets picked(const Offsets& offsets, std::span<const int64_t> places);

  static uint64_t offsetAt(const Offsets& offsets, int64_t position) {
    // A negative position wraps round, and so compares as lying beyond the end.
    const auto index = static_cast<uint64_t>(position);
    return index < offsets.size() ? offsets[index] : kNowhere;
  }

  std::span<const uint16_t> words_;
  std::shared_ptr<const SampleBuffer> owned_;
  uint64_t bitsPerFrame_ = 0;
  Offsets columns_;
  Offsets rows_;
};

}  // namespace zolpren

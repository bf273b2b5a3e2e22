#include "image/overlay/bit_grid.h"

#include <algorithm>
#include <utility>

#include "image/geometry/scaler.h"

namespace zolpren {
namespace {

std::vector<uint64_t> evenOffsets(uint16_t count, uint64_t first, uint64_t step) {
  std::vector<uint64_t> offsets(count);
  for (size_t i = 0; i < offsets.size(); ++i) {
    offsets[i] = first + i * step;
  }
  return offsets;
}

std::vector<uint64_t> scaleOffsets(std::span<const uint64_t> offsets, uint16_t count) {
  std::vector<uint64_t> scaled;
  for (const uint16_t position : nearestPositions(offsets.size(), count)) {
    scaled.push_back(offsets[position]);
  }
  return scaled;
}

}  // namespace

DiOverlayBitGrid::DiOverlayBitGrid(const DiStoredBits& stored)
    : words_(stored.words),
      bitsPerFrame_(stored.size.area() * stored.bitsAllocated),
      columns_(evenOffsets(stored.size.columns, stored.bitPosition, stored.bitsAllocated)),
      rows_(
          evenOffsets(stored.size.rows, 0, uint64_t{stored.size.columns} * stored.bitsAllocated)) {}

DiOverlayBitGrid::DiOverlayBitGrid(SampleBuffer words, FrameSize size)
    : DiOverlayBitGrid(DiStoredBits{.words = words.view<uint16_t>(), .size = size}) {
  owned_ = std::make_shared<const SampleBuffer>(std::move(words));
}

void DiOverlayBitGrid::padTo(FrameSize size) {
  columns_.resize(size.columns, kNowhere);
  rows_.resize(size.rows, kNowhere);
}

void DiOverlayBitGrid::scaleTo(FrameSize size) {
  columns_ = scaleOffsets(columns_, size.columns);
  rows_ = scaleOffsets(rows_, size.rows);
}

void DiOverlayBitGrid::flip(bool horizontal, bool vertical) {
  if (horizontal) {
    std::ranges::reverse(columns_);
  }
  if (vertical) {
    std::ranges::reverse(rows_);
  }
}

}  // namespace zolpren

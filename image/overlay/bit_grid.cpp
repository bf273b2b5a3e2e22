/*
 * Builds and rearranges the two tables of offsets through which a grid finds its bits. The bit of
 * a pixel lies at the sum of its frame's start, its row's offset and its column's offset, so each
 * change of geometry edits the tables and leaves the words alone. A clear padding pixel is an
 * offset beyond all data.
 */
#include "image/overlay/bit_grid.h"

#include <algorithm>
#include <utility>

namespace zolpren {
namespace {

std::vector<uint64_t> evenOffsets(uint16_t count, uint64_t first, uint64_t step) {
  std::vector<uint64_t> offsets(count);
  for (size_t i = 0; i < offsets.size(); ++i) {
    offsets[i] = first + i * step;
  }
  return offsets;
}

}  // namespace

// With 10 columns, 16 bits allocated and bit position 12, the columns begin at 12, 28, 44 and the
// rows at 0, 160, 320.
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
  columns_.resize(std::max<size_t>(columns_.size(), size.columns), kNowhere);
  rows_.resize(std::max<size_t>(rows_.size(), size.rows), kNowhere);
}

DiOverlayBitGrid::Offsets DiOverlayBitGrid::picked(const Offsets& offsets,
                                                   std::span<const int64_t> places) {
  Offsets result;
  result.reserve(places.size());
  for (const int64_t place : places) {
    result.push_back(offsetAt(offsets, place));
  }
  return result;
}

void DiOverlayBitGrid::pick(std::span<const int64_t> columns, std::span<const int64_t> rows) {
  columns_ = picked(columns_, columns);
  rows_ = picked(rows_, rows);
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

#pragma once

#include <cstddef>
#include <cstdint>

namespace zolpren {

/// The extent of one frame. Frames lie one after another, row after row, left to right.
struct FrameSize {
  uint16_t columns = 0;
  uint16_t rows = 0;

  constexpr size_t area() const { return size_t{columns} * rows; }

  /// The size after a quarter turn.
  constexpr FrameSize transposed() const { return {rows, columns}; }

  constexpr bool operator==(const FrameSize&) const = default;
};

}  // namespace zolpren

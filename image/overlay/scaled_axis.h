#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zolpren {

/// One axis of a clipped and scaled copy of an image, in overlay positions: pixel i of the copy
/// lies at `copyStart + i` and shows the source pixel at `sourceStart + positions[i]`, where
/// `positions` is the image's own index map from its region of `regionLength` pixels. A plane keeps
/// only what the copy's pixels show: what lies beyond them no later copy could show either, and
/// would otherwise grow with every enlargement. The map is borrowed for the axis's lifetime.
class DiScaledAxis {
 public:
  /// The part of a stretch of source positions that the copy shows.
  struct Share {
    /// Where it begins in the copy.
    int64_t first = 0;
    /// For each of its positions, the place of the stretch that it shows.
    std::vector<int64_t> shown;
  };

  DiScaledAxis(int64_t sourceStart, int64_t copyStart, uint16_t regionLength,
               std::span<const uint16_t> positions)
      : sourceStart_(sourceStart),
        copyStart_(copyStart),
        regionLength_(regionLength),
        positions_(positions) {}

  /// The share of `length` positions from `first`, whose places are counted from `start`.
  /// Nothing when it would be longer than 65535.
  std::optional<Share> share(int64_t first, uint16_t length, int64_t start) const;

 private:
  /// The first copy pixel that shows `source`, relative to the region, or a later one; the count
  /// of pixels when none does.
  int64_t firstShowing(int64_t source) const;

  int64_t sourceStart_;
  int64_t copyStart_;
  int64_t regionLength_;
  std::span<const uint16_t> positions_;
};

}  // namespace zolpren

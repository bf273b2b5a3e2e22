#pragma once

#include <cstddef>
#include <cstdint>

namespace zolpren {

/// The angles by which a frame can be turned, in degrees clockwise.
inline constexpr int kRightTurn = 90;
inline constexpr int kHalfTurn = 180;
inline constexpr int kLeftTurn = 270;

constexpr bool isQuarterTurn(int degree) { return degree == kRightTurn || degree == kLeftTurn; }

/// The extent of one frame. Frames lie one after another, row after row, left to right.
struct FrameSize {
  uint16_t columns = 0;
  uint16_t rows = 0;

  constexpr size_t area() const { return size_t{columns} * rows; }

  /// The size after a quarter turn.
  constexpr FrameSize transposed() const { return {rows, columns}; }
  constexpr FrameSize turnedBy(int degree) const {
    return isQuarterTurn(degree) ? transposed() : *this;
  }

  constexpr bool operator==(const FrameSize&) const = default;
};

/// Whether the frames of an image, `wantedPixels` in all, may be filled up with zeros when a file
/// holds only `storedPixels`. Without a limit, a few bytes could declare frames that take gigabytes
/// to turn, to render, to count or to write.
constexpr bool mayFillUp(uint64_t wantedPixels, uint64_t storedPixels) {
  constexpr uint64_t kMaxMissingPixels = uint64_t{8192} * 8192;
  return wantedPixels <= storedPixels + kMaxMissingPixels;
}

}  // namespace zolpren

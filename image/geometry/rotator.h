#pragma once

#include "image/geometry/geometry_base.h"

namespace zolpren {

/// Turns frames clockwise. `size` is their size before the turn; by 90 and 270 degrees the
/// result has `size.transposed()`.
class DiRotator : public DiGeometryBase {
 public:
  DiRotator(FrameSize size, uint32_t frames) : DiGeometryBase(size, size.transposed(), frames) {}

  /// By any other angle than 90, 180 or 270, a plain copy.
  void rotatePlanes(const SampleBuffer& source, SampleBuffer& destination, int degree) const;

  /// False, with the store untouched, when it does not hold these frames (a warning says so) or
  /// there is no memory for the one frame that a quarter turn needs.
  bool rotateInPlace(DiSampleArray& store, int degree) const;

  /// By 90, 180 and 270 degrees.
  void rotateRight(const SampleBuffer& source, SampleBuffer& destination) const;
  void rotateTopDown(const SampleBuffer& source, SampleBuffer& destination) const;
  void rotateLeft(const SampleBuffer& source, SampleBuffer& destination) const;

 private:
  void turnFrames(const SampleBuffer& source, SampleBuffer& destination, bool clockwise) const;
  bool turnInPlace(SampleBuffer& samples, bool clockwise) const;
};

}  // namespace zolpren

#pragma once

#include "image/geometry/geometry_base.h"

namespace zolpren {

/// Mirrors frames. Here source and destination may be the same buffer.
class DiFlipper : public DiGeometryBase {
 public:
  DiFlipper(FrameSize size, uint32_t frames) : DiGeometryBase(size, size, frames) {}

  /// With neither direction, a plain copy.
  void flipPlanes(const SampleBuffer& source, SampleBuffer& destination, bool horizontal,
                  bool vertical) const;

  /// False, with a warning and the store untouched, when it does not hold these frames.
  bool flipInPlace(DiSampleArray& store, bool horizontal, bool vertical) const;

  void flipHorizontal(const SampleBuffer& source, SampleBuffer& destination) const;
  void flipVertical(const SampleBuffer& source, SampleBuffer& destination) const;
  void flipHorizontalVertical(const SampleBuffer& source, SampleBuffer& destination) const;

 private:
  void reverseRuns(const SampleBuffer& source, SampleBuffer& destination, size_t runLength) const;
};

}  // namespace zolpren

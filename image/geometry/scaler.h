#pragma once

#include <span>
#include <vector>

#include "image/geometry/geometry_base.h"

namespace zolpren {

/// How samples are found between those of the source. Any other number acts as `None`.
enum class Interpolation : int32_t {
  /// Nearest neighbour.
  None = 0,
  /// Area resampling in fixed point, of the whole image; samples of at most 16 bits.
  Area = 1,
  /// Area weighting in floating point; both axes must grow, or both shrink.
  Weighted = 2,
};

/// For each of `to` positions on an axis, the one of `from` positions that scaling without
/// interpolation shows there: whole factors repeat or skip evenly, others spread the rarer share
/// evenly. Empty when either is 0. Overlays in scaled copies follow the same map.
std::vector<uint16_t> nearestPositions(size_t from, size_t to);

/// Maps a region of every frame of an image onto frames of another size.
///
/// The region may reach beyond the image only when it keeps its size. Where an interpolation does
/// not apply, the nearest neighbour is taken.
class DiScaler : public DiGeometryBase {
 public:
  DiScaler(FrameSize image, int32_t left, int32_t top, FrameSize region, FrameSize destination,
           uint32_t frames)
      : DiGeometryBase(region, destination, frames), left_(left), top_(top), imageSize_(image) {}

  /// Scales whole frames.
  DiScaler(FrameSize image, FrameSize destination, uint32_t frames)
      : DiScaler(image, 0, 0, image, destination, frames) {}

  /// Samples outside the image get the low bits of `fill`. False, with nothing written, when the
  /// region would have to be both scaled and padded, or is empty.
  bool scalePlanes(const SampleBuffer& source, SampleBuffer& destination,
                   Interpolation interpolation = Interpolation::None, uint32_t fill = 0) const;

 private:
  bool regionMissesImage() const;
  bool regionIsInsideImage() const;
  /// The index of the region's first sample in a frame.
  size_t regionOrigin(size_t frame) const;

  void clipInside(const SampleBuffer& source, SampleBuffer& destination) const;
  void clipWithBorder(const SampleBuffer& source, SampleBuffer& destination, uint32_t fill) const;

  void scaleByTables(const SampleBuffer& source, SampleBuffer& destination) const;
  /// Destination (x, y) becomes region sample (columns[x], rows[y]).
  void gather(const SampleBuffer& source, SampleBuffer& destination,
              std::span<const uint16_t> columns, std::span<const uint16_t> rows) const;

  bool canResampleArea(DiRepresentation representation) const;
  void resampleArea(const SampleBuffer& source, SampleBuffer& destination) const;

  struct Footprint;
  void enlargeWeighted(const SampleBuffer& source, SampleBuffer& destination) const;
  void shrinkWeighted(const SampleBuffer& source, SampleBuffer& destination) const;
  void sumFootprints(const SampleBuffer& source, SampleBuffer& destination,
                     std::span<const Footprint> columns, std::span<const Footprint> rows,
                     double area) const;

  int32_t left_;
  int32_t top_;
  FrameSize imageSize_;
};

}  // namespace zolpren

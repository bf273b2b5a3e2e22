/*
 * Resamples by area weighting in floating point: each destination sample becomes the weighted mean
 * of the region samples it covers. Enlarging and shrinking both build one list of footprints per
 * axis, and differ in how they weigh the edge samples and in the divisor `area`. They share the
 * summing loop, where a sample counts with the product of its column and row weights. The region
 * must not be empty, since footprints are clamped to its size minus one.
 */
#include <algorithm>
#include <vector>

#include "image/geometry/scaler.h"

namespace zolpren {

/// The region samples that one destination sample covers along one axis.
struct DiScaler::Footprint {
  /// The footprint of destination sample `position`, with `ratio` region samples to each.
  Footprint(size_t position, double ratio, size_t regionSize)
      : begin(ratio * static_cast<double>(position)),
        end(ratio * static_cast<double>(position + 1)),
        first(truncLow32(begin)),
        last(truncLow32(end) - (truncLow32(end) == end ? 1 : 0)),
        lastInside(std::min(last, static_cast<uint32_t>(regionSize - 1))) {}

  // Weights are shares of the destination sample and add up to 1. From 2 to 3 samples, position 1
  // spans 0.67 to 1.33; the boundary lies at 1 / 0.67 = 1.5, so samples 0 and 1 weigh 0.5 each.
  static std::vector<Footprint> forEnlarging(size_t from, size_t to) {
    std::vector<Footprint> footprints;
    for (size_t i = 0; i < to; ++i) {
      Footprint& footprint = footprints.emplace_back(i, ratioOf(from, to), from);
      if (footprint.first != footprint.last) {
        const double boundary = footprint.last / ratioOf(from, to);
        footprint.firstWeight = boundary - static_cast<double>(i);
        footprint.lastWeight = static_cast<double>(i + 1) - boundary;
      }
    }
    return footprints;
  }

  // Weights are counted in region samples and add up to the ratio, which `area` divides out later.
  // From 3 to 2 samples, position 0 spans 0 to 1.5, so sample 0 weighs 1 and sample 1 weighs 0.5.
  static std::vector<Footprint> forShrinking(size_t from, size_t to) {
    std::vector<Footprint> footprints;
    for (size_t i = 0; i < to; ++i) {
      Footprint& footprint = footprints.emplace_back(i, ratioOf(from, to), from);
      footprint.firstWeight = (footprint.first + 1) - footprint.begin;
      footprint.lastWeight = footprint.end - footprint.last;
    }
    return footprints;
  }

  static double ratioOf(size_t from, size_t to) {
    return static_cast<double>(from) / static_cast<double>(to);
  }

  double weightAt(uint32_t index) const {
    if (index == first) return firstWeight;
    // Samples strictly between the two edges are covered in full.
    return index == last ? lastWeight : 1.0;
  }

  double begin;
  double end;
  uint32_t first;
  uint32_t last;
  /// Rounding can put `last` a hair beyond the region, with a weight that does not matter.
  uint32_t lastInside;
  double firstWeight = 1.0;
  double lastWeight = 1.0;
};

void DiScaler::enlargeWeighted(const SampleBuffer& source, SampleBuffer& destination) const {
  sumFootprints(source, destination,
                Footprint::forEnlarging(sourceSize_.columns, destinationSize_.columns),
                Footprint::forEnlarging(sourceSize_.rows, destinationSize_.rows), 1.0);
}

void DiScaler::shrinkWeighted(const SampleBuffer& source, SampleBuffer& destination) const {
  const double area = Footprint::ratioOf(sourceSize_.rows, destinationSize_.rows) *
                      Footprint::ratioOf(sourceSize_.columns, destinationSize_.columns);
  sumFootprints(source, destination,
                Footprint::forShrinking(sourceSize_.columns, destinationSize_.columns),
                Footprint::forShrinking(sourceSize_.rows, destinationSize_.rows), area);
}

void DiScaler::sumFootprints(const SampleBuffer& source, SampleBuffer& destination,
                             std::span<const Footprint> columns, std::span<const Footprint> rows,
                             double area) const {
  visitRepresentation(source.representation(), [&]<typename T>(DiRepresentationTag<T>) {
    const auto meanOf = [&](const T* origin, const Footprint& across, const Footprint& down) {
      double sum = 0;
      for (uint32_t y = down.first; y <= down.lastInside; ++y) {
        // Footprints count from the region's corner, but a source row is as wide as the whole
        // image.
        const T* row = origin + size_t{y} * imageSize_.columns;
        for (uint32_t x = across.first; x <= across.lastInside; ++x) {
          sum += row[x] / area * across.weightAt(x) * down.weightAt(y);
        }
      }
      return static_cast<T>(truncLow32(sum + 0.5));
    };

    // Runs on through rows and frames without a reset, so the loops below must keep the storage
    // order.
    T* out = destination.view<T>().data();
    for (size_t frame = 0; frame < frames_; ++frame) {
      const T* origin = &source.view<T>()[regionOrigin(frame)];
      for (const Footprint& down : rows) {
        for (const Footprint& across : columns) {
          *out++ = meanOf(origin, across, down);
        }
      }
    }
  });
}

}  // namespace zolpren

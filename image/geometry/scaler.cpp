/*
 * Cuts a region out of each frame and brings it to the destination size. scalePlanes takes the
 * first path that fits: plain fill when the region misses the image, clipping when the sizes
 * agree, then area resampling, weighted scaling and nearest samples. The order matters, as later
 * paths rely on what earlier ones have ruled out. Nearest scaling has two stages: nearestPositions
 * maps each axis, and gather applies the maps frame by frame.
 */
#include "image/geometry/scaler.h"

#include <algorithm>
#include <vector>

namespace zolpren {
namespace {

/// For each position on a destination axis, the position in the region that it shows.
using IndexMap = std::vector<uint16_t>;

/// Splits `total` into `parts` shares that differ by at most one, the rarer size spread evenly.
std::vector<size_t> distribute(size_t total, size_t parts) {
  // `parts` must not be 0. Splitting 10 into 4 gives a usual share of 2 and two rare shares of 3:
  // the spacing is 4 / 3, so they land at 1 and 2, and the result is 2 3 3 2. For 11 into 4 the
  // larger share is the usual one: 3 3 2 3.
  const size_t quotient = total / parts;
  const size_t remainder = total % parts;
  const bool mostlyLarger = remainder > parts / 2;
  const size_t usualShare = mostlyLarger ? quotient + 1 : quotient;
  const size_t rareShare = mostlyLarger ? quotient : quotient + 1;
  size_t rareLeft = mostlyLarger ? parts - remainder : remainder;

  // Dividing by one more than the number of rare shares leaves a gap at both ends as well as
  // between them.
  const double spacing = static_cast<double>(parts) / static_cast<double>(rareLeft + 1);
  double position = spacing;
  std::vector<size_t> shares(parts, usualShare);
  for (size_t i = 0; i < parts && rareLeft > 0; ++i) {
    if (i >= truncLow32(position)) {
      shares[i] = rareShare;
      --rareLeft;
      position += spacing;
    }
  }
  return shares;
}

// The map counts from the region's left edge, so `in` must point there and not at the start of the
// image row.
template <typename T>
void gatherRow(const T* in, T* out, std::span<const uint16_t> columns) {
#pragma GCC unroll 8
  for (const uint16_t column : columns) {
    *out++ = in[column];
  }
}

template <size_t Factor, typename T>
void repeatRow(const T* in, T* out, size_t count) {
  for (size_t x = 0; x < count; ++x) {
    const T sample = in[x];
    for (size_t copy = 0; copy < Factor; ++copy) {
      *out++ = sample;
    }
  }
}

/// Print enlarges by small whole factors, which need no map and are vectorised.
template <typename T>
void scaleRow(const T* in, size_t count, T* out, std::span<const uint16_t> columns) {
  // At exactly 2, 3 or 4 times the count, distribute leaves no remainder and the map would repeat
  // each sample equally often, so the result is the same without it.
  if (columns.size() == 2 * count) {
    repeatRow<2>(in, out, count);
  } else if (columns.size() == 3 * count) {
    repeatRow<3>(in, out, count);
  } else if (columns.size() == 4 * count) {
    repeatRow<4>(in, out, count);
  } else {
    gatherRow(in, out, columns);
  }
}

bool covers(FrameSize outer, FrameSize inner) {
  return outer.columns >= inner.columns && outer.rows >= inner.rows;
}

}  // namespace

// The shares are repeats when enlarging and steps when shrinking. From 4 to 10 the map is 0 0 1 1
// 1 2 2 2 3 3; from 10 to 4 it is 0 2 5 8. Positions never decrease, which gather uses to find
// repeated rows. If either size is 0 the map is empty.
IndexMap nearestPositions(size_t from, size_t to) {
  if (from == 0 || to == 0) return {};
  IndexMap map;
  map.reserve(to);
  size_t position = 0;
  for (const size_t share : distribute(std::max(from, to), std::min(from, to))) {
    const size_t repeat = to > from ? share : 1;
    map.insert(map.end(), repeat, static_cast<uint16_t>(position));
    position += to > from ? 1 : share;
  }
  return map;
}

bool DiScaler::scalePlanes(const SampleBuffer& source, SampleBuffer& destination,
                           Interpolation interpolation, uint32_t fill) const {
  // This comes first because clipWithBorder needs at least one image column in the region;
  // otherwise its count of covered samples would not be positive.
  if (regionMissesImage()) {
    fillPlanes(destination, fill);
    return true;
  }
  if (sourceSize_.area() == 0 || destinationSize_.area() == 0) return false;
  if (sourceSize_ == destinationSize_) {
    if (regionIsInsideImage()) {
      clipInside(source, destination);
    } else {
      clipWithBorder(source, destination, fill);
    }
    return true;
  }
  if (interpolation == Interpolation::Area && canResampleArea(source.representation())) {
    resampleArea(source, destination);
    return true;
  }
  // scaleByTables computes its origin from left_ and top_ without clipping, so a region reaching
  // outside the image is refused here.
  if (!regionIsInsideImage()) return false;
  const bool weighted = interpolation == Interpolation::Weighted;
  if (weighted && covers(destinationSize_, sourceSize_)) {
    enlargeWeighted(source, destination);
  } else if (weighted && covers(sourceSize_, destinationSize_)) {
    shrinkWeighted(source, destination);
  } else {
    // Also taken for weighted scaling when one axis grows and the other shrinks, as from 100 x 100
    // to 200 x 50.
    scaleByTables(source, destination);
  }
  return true;
}

bool DiScaler::regionMissesImage() const {
  return left_ <= -sourceSize_.columns || left_ >= imageSize_.columns ||
         top_ <= -sourceSize_.rows || top_ >= imageSize_.rows;
}

bool DiScaler::regionIsInsideImage() const {
  // If the region is larger than the image, the upper limit is negative and no position passes.
  return left_ >= 0 && left_ <= imageSize_.columns - sourceSize_.columns && top_ >= 0 &&
         top_ <= imageSize_.rows - sourceSize_.rows;
}

size_t DiScaler::regionOrigin(size_t frame) const {
  // Counts samples, not bytes. left_ and top_ must not be negative, or the casts would wrap to
  // huge values.
  return frame * imageSize_.area() + static_cast<size_t>(top_) * imageSize_.columns +
         static_cast<size_t>(left_);
}

void DiScaler::clipInside(const SampleBuffer& source, SampleBuffer& destination) const {
  const size_t sampleSize = bytesPerSample(source.representation());
  const size_t rowLength = sourceSize_.columns * sampleSize;
  auto out = destination.bytes().begin();
  for (size_t frame = 0; frame < frames_; ++frame) {
    for (size_t row = 0; row < sourceSize_.rows; ++row) {
      const size_t start = regionOrigin(frame) + row * imageSize_.columns;
      // The output position carries on from row to row, as the destination has no gaps between
      // clipped rows.
      out = std::ranges::copy(source.bytes().subspan(start * sampleSize, rowLength), out).out;
    }
  }
}

void DiScaler::clipWithBorder(const SampleBuffer& source, SampleBuffer& destination,
                              uint32_t fill) const {
  const ptrdiff_t columns = imageSize_.columns;
  const ptrdiff_t rows = imageSize_.rows;
  const ptrdiff_t width = sourceSize_.columns;
  const ptrdiff_t firstColumn = std::max(left_, 0);
  const ptrdiff_t before = firstColumn - left_;
  // A region 10 wide at -3 over an image of 5 columns gets 3 border samples, 5 from the image and
  // 2 more of border.
  const ptrdiff_t covered = std::min(left_ + width, columns) - firstColumn;

  visitSampleWidth(source.representation(), [&]<typename T>(DiRepresentationTag<T>) {
    const auto border = static_cast<T>(fill);
    const T* in = source.view<T>().data();
    T* out = destination.view<T>().data();
    for (ptrdiff_t frame = 0; frame < frames_; ++frame) {
      for (ptrdiff_t row = top_; row < top_ + sourceSize_.rows; ++row) {
        // Rows above or below the image are border throughout, and are skipped before a source
        // address is formed from them.
        if (row < 0 || row >= rows) {
          out = std::fill_n(out, width, border);
          continue;
        }
        out = std::fill_n(out, before, border);
        out = std::copy_n(in + (frame * rows + row) * columns + firstColumn, covered, out);
        out = std::fill_n(out, width - before - covered, border);
      }
    }
  });
}

void DiScaler::scaleByTables(const SampleBuffer& source, SampleBuffer& destination) const {
  gather(source, destination, nearestPositions(sourceSize_.columns, destinationSize_.columns),
         nearestPositions(sourceSize_.rows, destinationSize_.rows));
}

void DiScaler::gather(const SampleBuffer& source, SampleBuffer& destination,
                      std::span<const uint16_t> columns, std::span<const uint16_t> rows) const {
  const size_t width = columns.size();
  visitSampleWidth(source.representation(), [&]<typename T>(DiRepresentationTag<T>) {
    T* out = destination.view<T>().data();
    for (size_t frame = 0; frame < frames_; ++frame) {
      const T* origin = &source.view<T>()[regionOrigin(frame)];
      for (size_t y = 0; y < rows.size(); ++y, out += width) {
        const T* in = origin + size_t{rows[y]} * imageSize_.columns;
        // A repeated row is copied from the output just written instead of being scaled again. The
        // test for y > 0 keeps the first row of a frame from looking back into the previous frame,
        // or before the buffer.
        if (y > 0 && rows[y] == rows[y - 1]) {
          std::copy_n(out - width, width, out);
        } else {
          scaleRow(in, sourceSize_.columns, out, columns);
        }
      }
    }
  });
}

}  // namespace zolpren

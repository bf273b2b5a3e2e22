#include "image/geometry/rotator.h"

#include <algorithm>
#include <utility>

#include "image/geometry/flipper.h"
#include "image/pixels/sample_store.h"

namespace zolpren {
namespace {

constexpr int kRight = 90;
constexpr int kTopDown = 180;
constexpr int kLeft = 270;

constexpr ptrdiff_t kTileSide = 64;

/// Rows of a frame, walked downwards or, with a negative stride, upwards.
template <typename T>
struct Rows {
  T* first;
  ptrdiff_t stride;

  T* operator[](ptrdiff_t row) const { return first + row * stride; }
};

/// Walking down a column of a large frame misses the cache at every sample, so each tile is first
/// copied to where its rows lie next to each other.
template <typename T>
void transpose(Rows<const T> in, Rows<T> out, ptrdiff_t columns, ptrdiff_t rows) {
  T tile[kTileSide][kTileSide];
  for (ptrdiff_t left = 0; left < columns; left += kTileSide) {
    const ptrdiff_t width = std::min(kTileSide, columns - left);
    for (ptrdiff_t top = 0; top < rows; top += kTileSide) {
      const ptrdiff_t height = std::min(kTileSide, rows - top);
      for (ptrdiff_t y = 0; y < height; ++y) {
        std::copy_n(in[top + y] + left, width, tile[y]);
      }
      for (ptrdiff_t x = 0; x < width; ++x) {
        T* target = out[left + x] + top;
        for (ptrdiff_t y = 0; y < height; ++y) {
          target[y] = tile[y][x];
        }
      }
    }
  }
}

/// A quarter turn is a transposition that reads (clockwise) or writes its rows bottom up.
template <typename T>
void turnFrame(const T* in, T* out, FrameSize size, bool clockwise) {
  const ptrdiff_t columns = size.columns;
  const ptrdiff_t rows = size.rows;
  if (clockwise) {
    transpose<T>({in + (rows - 1) * columns, -columns}, {out, rows}, columns, rows);
  } else {
    transpose<T>({in, columns}, {out + (columns - 1) * rows, -rows}, columns, rows);
  }
}

}  // namespace

void DiRotator::rotatePlanes(const SampleBuffer& source, SampleBuffer& destination,
                             int degree) const {
  switch (degree) {
    case kRight: return rotateRight(source, destination);
    case kTopDown: return rotateTopDown(source, destination);
    case kLeft: return rotateLeft(source, destination);
    default: return copyPlanes(source, destination);
  }
}

bool DiRotator::rotateInPlace(DiSampleArray& store, int degree) const {
  if (!checkStore(store, sourceSize_, frames_, "rotate")) {
    return false;
  }
  if (degree == kRight || degree == kLeft) {
    return turnInPlace(store.samplesForWrite(), degree == kRight);
  }
  if (degree == kTopDown) {
    rotateTopDown(store.samples(), store.samplesForWrite());
  }
  return true;
}

void DiRotator::rotateRight(const SampleBuffer& source, SampleBuffer& destination) const {
  turnFrames(source, destination, true);
}

void DiRotator::rotateTopDown(const SampleBuffer& source, SampleBuffer& destination) const {
  DiFlipper(sourceSize_, frames_).flipHorizontalVertical(source, destination);
}

void DiRotator::rotateLeft(const SampleBuffer& source, SampleBuffer& destination) const {
  turnFrames(source, destination, false);
}

void DiRotator::turnFrames(const SampleBuffer& source, SampleBuffer& destination,
                           bool clockwise) const {
  visitSampleWidth(source.representation(), [&]<typename T>(DiRepresentationTag<T>) {
    for (size_t start = 0; start < destinationCount(); start += sourceSize_.area()) {
      turnFrame(&source.view<T>()[start], &destination.view<T>()[start], sourceSize_, clockwise);
    }
  });
}

bool DiRotator::turnInPlace(SampleBuffer& samples, bool clockwise) const {
  SampleBuffer frame(samples.representation(), sourceSize_.area());
  if (!frame) {
    return false;
  }
  if (frames_ == 1) {
    turnFrames(samples, frame, clockwise);
    samples = std::move(frame);
    return true;
  }
  visitSampleWidth(samples.representation(), [&]<typename T>(DiRepresentationTag<T>) {
    const std::span<T> turned = frame.view<T>();
    for (size_t start = 0; start < destinationCount(); start += turned.size()) {
      T* original = &samples.view<T>()[start];
      turnFrame<T>(original, turned.data(), sourceSize_, clockwise);
      std::ranges::copy(turned, original);
    }
  });
  return true;
}

}  // namespace zolpren

/*
 * Turns frames by 90 or 270 degrees through a transposition that walks one side's rows backwards,
 * and by 180 degrees through DiFlipper. rotatePlanes writes to a second buffer. rotateInPlace
 * checks the store, limits the work to the frames in use and, for a quarter turn, goes through one
 * spare frame.
 */
#include "image/geometry/rotator.h"

#include <algorithm>
#include <utility>

#include "image/geometry/flipper.h"
#include "image/geometry/transpose.h"
#include "image/pixels/sample_store.h"

namespace zolpren {
namespace {

/// A quarter turn is a transposition that reads (clockwise) or writes its rows bottom up.
template <typename T>
void turnFrame(const T* in, T* out, FrameSize size, bool clockwise) {
  // Signed types are needed because the row steps below are negated.
  const ptrdiff_t columns = size.columns;
  const ptrdiff_t rows = size.rows;
  if (clockwise) {
    // For rows "1 2 3" and "4 5 6", reading starts at 4 and steps back by 3, which gives "4 1", "5
    // 2", "6 3".
    Transposer<T>::transpose({in + (rows - 1) * columns, -columns}, {out, rows}, columns, rows);
  } else {
    // The same frame is written from its last output row upwards, which gives "3 6", "2 5", "1 4".
    Transposer<T>::transpose({in, columns}, {out + (columns - 1) * rows, -rows}, columns, rows);
  }
}

}  // namespace

void DiRotator::rotatePlanes(const SampleBuffer& source, SampleBuffer& destination,
                             int degree) const {
  switch (degree) {
    case kRightTurn: return rotateRight(source, destination);
    case kHalfTurn: return rotateTopDown(source, destination);
    case kLeftTurn: return rotateLeft(source, destination);
    default: return copyPlanes(source, destination);
  }
}

bool DiRotator::rotateInPlace(DiSampleArray& store, int degree) const {
  if (!checkStore(store, sourceSize_, frames_, "rotate")) return false;
  const DiRotator rotator(sourceSize_, store.framesInUse(sourceSize_));
  if (isQuarterTurn(degree)) {
    return rotator.turnInPlace(store.samplesForWrite(), degree == kRightTurn);
  }
  // Any angle left after this needs no work and counts as success.
  if (degree == kHalfTurn) {
    rotator.rotateTopDown(store.samples(), store.samplesForWrite());
  }
  return true;
}

void DiRotator::rotateRight(const SampleBuffer& source, SampleBuffer& destination) const {
  turnFrames(source, destination, /*clockwise=*/true);
}

void DiRotator::rotateTopDown(const SampleBuffer& source, SampleBuffer& destination) const {
  DiFlipper(sourceSize_, frames_).flipHorizontalVertical(source, destination);
}

void DiRotator::rotateLeft(const SampleBuffer& source, SampleBuffer& destination) const {
  turnFrames(source, destination, /*clockwise=*/false);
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
  // The spare frame is allocated before anything is written, so a failure leaves the samples as
  // they were.
  SampleBuffer frame(samples.representation(), sourceSize_.area());
  if (!frame) return false;
  // When the buffer holds a single frame, the spare one replaces it and saves copying back.
  if (samples.count() == frame.count()) {
    turnFrames(samples, frame, clockwise);
    samples = std::move(frame);
    return true;
  }
  visitSampleWidth(samples.representation(), [&]<typename T>(DiRepresentationTag<T>) {
    const std::span<T> turned = frame.view<T>();
    for (size_t start = 0; start < destinationCount(); start += turned.size()) {
      T* original = &samples.view<T>()[start];
      // A frame cannot be transposed over its own input, since samples not yet read would be
      // overwritten; hence the detour through the spare frame.
      turnFrame<T>(original, turned.data(), sourceSize_, clockwise);
      std::ranges::copy(turned, original);
    }
  });
  return true;
}

}  // namespace zolpren

/*
 * Mirrors frames by reversing runs of samples or exchanging rows. A horizontal flip reverses each
 * row, a flip in both directions reverses each frame as one run, and a vertical flip moves whole
 * rows. The passes compare the addresses of source and destination to tell a copy from work within
 * one buffer, which is how flipInPlace uses them.
 */
#include "image/geometry/flipper.h"

#include <algorithm>

#include "image/pixels/sample_store.h"

namespace zolpren {

void DiFlipper::flipPlanes(const SampleBuffer& source, SampleBuffer& destination, bool horizontal,
                           bool vertical) const {
  if (horizontal && vertical) {
    flipHorizontalVertical(source, destination);
  } else if (horizontal) {
    flipHorizontal(source, destination);
  } else if (vertical) {
    flipVertical(source, destination);
  } else if (&source != &destination) {
    copyPlanes(source, destination);
  }
}

bool DiFlipper::flipInPlace(DiSampleArray& store, bool horizontal, bool vertical) const {
  if (!checkStore(store, sourceSize_, frames_, "flip")) return false;
  // A second flipper is made because frames_ counts the frames the store must hold, while the work
  // covers just those in use.
  DiFlipper(sourceSize_, store.framesInUse(sourceSize_))
      .flipPlanes(store.samples(), store.samplesForWrite(), horizontal, vertical);
  return true;
}

void DiFlipper::flipHorizontal(const SampleBuffer& source, SampleBuffer& destination) const {
  reverseRuns(source, destination, sourceSize_.columns);
}

void DiFlipper::flipHorizontalVertical(const SampleBuffer& source,
                                       SampleBuffer& destination) const {
  // Reversing a whole frame mirrors both axes at once: rows "a b" and "c d" become "d c" and "b
  // a".
  reverseRuns(source, destination, sourceSize_.area());
}

void DiFlipper::flipVertical(const SampleBuffer& source, SampleBuffer& destination) const {
  const size_t rowLength = sourceSize_.columns * bytesPerSample(source.representation());
  const size_t rows = sourceSize_.rows;
  for (size_t frame = 0; frame < frames_; ++frame) {
    for (size_t row = 0; row < rows; ++row) {
      const size_t from = (frame * rows + row) * rowLength;
      // With 4 rows, row 0 of frame 1 is row 4 of the buffer and goes to row 7.
      const size_t to = (frame * rows + rows - 1 - row) * rowLength;
      const auto target = destination.bytes().subspan(to, rowLength);
      if (&source != &destination) {
        std::ranges::copy(source.bytes().subspan(from, rowLength), target.begin());
      } else if (from < to) {
        // Swapping only while `from` is above `to` handles each pair once; going on would swap the
        // rows back. The middle row of an odd count stays.
        std::ranges::swap_ranges(destination.bytes().subspan(from, rowLength), target);
      }
    }
  }
}

void DiFlipper::reverseRuns(const SampleBuffer& source, SampleBuffer& destination,
                            size_t runLength) const {
  visitSampleWidth(source.representation(), [&]<typename T>(DiRepresentationTag<T>) {
    // Rows and frames both divide the total evenly, so the last run is never cut short.
    for (size_t start = 0; start < destinationCount(); start += runLength) {
      const std::span<T> target = destination.view<T>().subspan(start, runLength);
      if (&source == &destination) {
        std::ranges::reverse(target);
      } else {
        std::ranges::reverse_copy(source.view<T>().subspan(start, runLength), target.begin());
      }
    }
  });
}

}  // namespace zolpren

/*
 * Copies or fills the samples of the frames being worked on, and checks that a store holds the
 * expected frames before it is changed.
 */
#include "image/geometry/geometry_base.h"

#include <algorithm>

#include "image/base/messages.h"
#include "image/pixels/sample_store.h"

namespace zolpren {

void DiGeometryBase::copyPlanes(const SampleBuffer& source, SampleBuffer& destination) const {
  // Only frames_ frames are copied; later ones in a larger destination keep the zeros from
  // allocatePlanes.
  const size_t length = destinationCount() * bytesPerSample(source.representation());
  std::ranges::copy(source.bytes().first(length), destination.bytes().begin());
}

void DiGeometryBase::fillSamples(SampleBuffer& samples, uint32_t value, size_t count) {
  visitSampleWidth(samples.representation(), [&]<typename T>(DiRepresentationTag<T>) {
    // The cast keeps the low bits: 300 becomes 44 in 8-bit samples.
    std::ranges::fill(samples.view<T>().first(count), static_cast<T>(value));
  });
}

bool DiGeometryBase::checkStore(const DiSampleArray& store, FrameSize size, uint32_t frames,
                                std::string_view verb) {
  if (store.holdsFrames(size, frames)) return true;
  imageWarning("could not ", verb, " image ... corrupted data.");
  return false;
}

}  // namespace zolpren

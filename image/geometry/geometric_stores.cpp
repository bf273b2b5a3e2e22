/*
 * Builds new stores from the scaled, flipped or rotated samples of another one. Each checks the
 * source, works on the frames in use, leaves further frames zeroed and then notes the blank ones.
 * Flipping and rotating make their buffer before the base class is constructed, in static
 * functions; scaling starts with an empty buffer and fills it afterwards, because its fill value
 * depends on modality().
 */
#include "image/geometry/geometric_stores.h"

#include "image/geometry/flipper.h"
#include "image/geometry/rotator.h"

namespace zolpren {
namespace {

/// A source without samples has failed before, and needs no further warning.
bool isUsable(const DiMonoSampleStore& source, FrameSize image, uint32_t frames,
              std::string_view verb) {
  return source.samples() && DiGeometryBase::checkStore(source, image, frames, verb);
}

}  // namespace

DiScaledSampleStore::DiScaledSampleStore(const DiMonoSampleStore& source, FrameSize image,
                                         int32_t left, int32_t top, FrameSize region,
                                         FrameSize size, uint32_t frames,
                                         Interpolation interpolation, uint16_t fillPValue)
    : DiMonoSampleStore(source, SampleBuffer()) {
  if (!isUsable(source, image, frames, "scale")) return;
  // A blank frame stays blank, unless it gets a border.
  const uint32_t scaledFrames = fillPValue == 0 ? source.framesInUse(image) : frames;
  // The scaler may cover fewer frames than the buffer. Of 10 frames with 7 in use, 7 are scaled
  // and 3 stay zero when the fill is 0; otherwise all 10 are scaled.
  const DiScaler scaler(image, left, top, region, size, scaledFrames);
  scaleFrom(source.samples(), scaler, frames, interpolation, fillPValue);
  noteBlankFrames(size, size.area() * scaledFrames);
}

void DiScaledSampleStore::scaleFrom(const SampleBuffer& source, const DiScaler& scaler,
                                    uint32_t frames, Interpolation interpolation,
                                    uint16_t fillPValue) {
  constexpr double kPerPValue = 1.0 / UINT16_MAX;
  const double maximum = maxValueOfBits(modality() ? modality()->bitCount() : 0);
  // With a maximum of 4095, a fill of 32768 gives 2047.5, which is cut to 2047.
  const uint32_t fill = truncLow32(maximum * fillPValue * kPerPValue);

  SampleBuffer scaled = scaler.allocatePlanes(source.representation(), frames);
  // The buffer is taken over only after scaling succeeds, so a refused region leaves the store
  // without samples rather than with unwritten ones.
  if (scaled && scaler.scalePlanes(source, scaled, interpolation, fill)) {
    samplesForWrite() = std::move(scaled);
  }
}

DiFlippedSampleStore::DiFlippedSampleStore(const DiMonoSampleStore& source, FrameSize image,
                                           uint32_t frames, bool horizontal, bool vertical)
    : DiMonoSampleStore(source, flipSamples(source, image, frames, horizontal, vertical)) {
  // Flipping moves samples within their frames, so the source's count of used samples still holds.
  noteBlankFrames(image, source.usedCount());
}

SampleBuffer DiFlippedSampleStore::flipSamples(const DiMonoSampleStore& source, FrameSize image,
                                               uint32_t frames, bool horizontal, bool vertical) {
  if (!isUsable(source, image, frames, "flip")) return {};
  const DiFlipper flipper(image, source.framesInUse(image));
  // Allocation is for `frames` frames though the flipper works on those in use; the difference
  // makes allocatePlanes zero the buffer.
  SampleBuffer flipped = flipper.allocatePlanes(source.representationCode(), frames);
  if (flipped) {
    flipper.flipPlanes(source.samples(), flipped, horizontal, vertical);
  }
  return flipped;
}

DiRotatedSampleStore::DiRotatedSampleStore(const DiMonoSampleStore& source, FrameSize image,
                                           uint32_t frames, int degree)
    : DiMonoSampleStore(source, rotateSamples(source, image, frames, degree)) {
  // A turn swaps columns and rows but keeps the area of a frame, so the source's count fits here
  // too.
  noteBlankFrames(image, source.usedCount());
}

SampleBuffer DiRotatedSampleStore::rotateSamples(const DiMonoSampleStore& source, FrameSize image,
                                                 uint32_t frames, int degree) {
  if (!isUsable(source, image, frames, "rotate")) return {};
  const DiRotator rotator(image, source.framesInUse(image));
  SampleBuffer rotated = rotator.allocatePlanes(source.representationCode(), frames);
  if (rotated) {
    rotator.rotatePlanes(source.samples(), rotated, degree);
  }
  return rotated;
}

}  // namespace zolpren

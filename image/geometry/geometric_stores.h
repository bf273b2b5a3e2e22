#pragma once

#include "image/geometry/scaler.h"
#include "image/pixels/sample_store.h"

// Stores made from another one, whose modality transform they share. In each, `image` is the size
// of the source's frames. A new store has no samples when memory runs out, or when the source
// does not hold `frames` such frames, which a warning then says.

namespace zolpren {

/// The region of size `region` at (`left`, `top`), scaled to `size`. Samples outside the image
/// get `fillPValue`, scaled from 16 bits to the bits of the modality values.
class DiScaledSampleStore : public DiMonoSampleStore {
 public:
  DiScaledSampleStore(const DiMonoSampleStore& source, FrameSize image, int32_t left, int32_t top,
                      FrameSize region, FrameSize size, uint32_t frames,
                      Interpolation interpolation, uint16_t fillPValue);

 private:
  void scaleFrom(const SampleBuffer& source, const DiScaler& scaler, uint32_t frames,
                 Interpolation interpolation, uint16_t fillPValue);
};

class DiFlippedSampleStore : public DiMonoSampleStore {
 public:
  DiFlippedSampleStore(const DiMonoSampleStore& source, FrameSize image, uint32_t frames,
                       bool horizontal, bool vertical);

 private:
  static SampleBuffer flipSamples(const DiMonoSampleStore& source, FrameSize image, uint32_t frames,
                                  bool horizontal, bool vertical);
};

/// Turned clockwise by 90, 180 or 270 degrees; a plain copy for any other angle.
class DiRotatedSampleStore : public DiMonoSampleStore {
 public:
  DiRotatedSampleStore(const DiMonoSampleStore& source, FrameSize image, uint32_t frames,
                       int degree);

 private:
  static SampleBuffer rotateSamples(const DiMonoSampleStore& source, FrameSize image,
                                    uint32_t frames, int degree);
};

}  // namespace zolpren

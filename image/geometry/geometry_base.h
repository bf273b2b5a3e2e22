#pragma once

#include <cstdint>
#include <string_view>

#include "image/base/frame_size.h"
#include "image/base/sample_buffer.h"

namespace zolpren {

class DiSampleArray;

/// The sizes that scaling, flipping and rotating work with.
///
/// Their operations treat every frame alike and take the sample type from the buffers. The caller
/// sees to it that source and destination are two buffers of one type that hold all the frames.
class DiGeometryBase {
 public:
  DiGeometryBase(FrameSize source, FrameSize destination, uint32_t frames)
      : sourceSize_(source), destinationSize_(destination), frames_(frames) {}

  /// Room for a result of `frames` frames, of which any beyond those worked on hold zeros. Without
  /// an array when memory runs out.
  SampleBuffer allocatePlanes(DiRepresentation representation, uint32_t frames) const {
    const size_t count = destinationSize_.area() * frames;
    return frames > frames_ ? SampleBuffer::zeroed(representation, count)
                            : SampleBuffer(representation, count);
  }

  void copyPlanes(const SampleBuffer& source, SampleBuffer& destination) const;

  /// Sets every sample to the low bits of `value`.
  void fillPlanes(SampleBuffer& destination, uint32_t value) const {
    fillSamples(destination, value, destinationCount());
  }

  /// Whether `store` holds `frames` frames of `size`. If not, warns that the image is too
  /// corrupted to `verb`.
  static bool checkStore(const DiSampleArray& store, FrameSize size, uint32_t frames,
                         std::string_view verb);

 protected:
  size_t destinationCount() const { return destinationSize_.area() * frames_; }

  /// The area that is read: for a scaler, the clip region.
  FrameSize sourceSize_;
  FrameSize destinationSize_;
  uint32_t frames_;

 private:
  static void fillSamples(SampleBuffer& samples, uint32_t value, size_t count);
};

}  // namespace zolpren

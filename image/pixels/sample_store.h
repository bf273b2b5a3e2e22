#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "image/base/frame_size.h"
#include "image/base/ref_counted.h"
#include "image/base/sample_buffer.h"
#include "image/pixels/modality_transform.h"
#include "image/pixels/value_range.h"

namespace zolpren {

/// The samples of all frames of an image. One that could not be filled has no array, which is
/// how every kind of store reports failure.
class DiSampleArray {
 public:
  DiSampleArray(const DiSampleArray&) = delete;
  DiSampleArray& operator=(const DiSampleArray&) = delete;
  virtual ~DiSampleArray() = default;

  DiRepresentation representationCode() const { return samples_.representation(); }
  virtual int planeCount() const = 0;

  /// Columns x rows x frames; 0 without an array.
  uint32_t count() const { return samples_.count(); }

  /// How many samples the stored pixel data held, in all its frames; 0 when there was none.
  uint32_t inputCount() const { return inputCount_; }

  /// False when there is no array.
  const SampleBuffer& samples() const { return samples_; }

  /// For filling a new store or reordering its samples: the known value range is not renewed.
  SampleBuffer& samplesForWrite() { return samples_; }

  /// Whether there are samples, and exactly as many as `frames` frames of `size` take.
  bool holdsFrames(FrameSize size, uint32_t frames) const {
    return count() != 0 && count() == size.area() * frames;
  }

  /// Notes that the frames of `size` after the one in which the first `filled` samples end hold
  /// only zeros. A small file can declare gigabytes of such blank frames, which take no memory as
  /// long as they are neither read nor written.
  void noteBlankFrames(FrameSize size, uint64_t filled);

  /// The samples, and the frames, before the blank ones: at least one frame.
  uint32_t usedCount() const { return std::min(usedCount_, count()); }
  uint32_t framesInUse(FrameSize size) const {
    return static_cast<uint32_t>(usedCount() / size.area());
  }

 protected:
  DiSampleArray(SampleBuffer samples, uint32_t inputCount)
      : samples_(std::move(samples)), inputCount_(inputCount) {}

 private:
  SampleBuffer samples_;
  uint32_t inputCount_;
  uint32_t usedCount_ = UINT32_MAX;
};

/// One plane of modality values with the transform that made them: all that rendering reads.
class DiMonoSampleBase : public DiSampleArray {
 public:
  int planeCount() const override { return 1; }

  /// Shared with every copy of the store. The canvas of an overlay-only image has none.
  const Ref<DiModalityTransform>& modality() const { return modality_; }

 protected:
  DiMonoSampleBase(SampleBuffer samples, uint32_t inputCount, Ref<DiModalityTransform> modality)
      : DiSampleArray(std::move(samples), inputCount), modality_(std::move(modality)) {}

 private:
  Ref<DiModalityTransform> modality_;
};

/// Bits of the `mode` of `DiMonoSampleStore::determineMinMax`.
inline constexpr unsigned kDetermineExtremes = 1;
inline constexpr unsigned kDetermineNextToExtremes = 2;

/// The pixels of a monochrome image, and the VOI windows that can be derived from them. The
/// samples are scanned for their extremes when these are first needed.
class DiMonoSampleStore : public DiMonoSampleBase {
 public:
  /// Adopts samples that are ready, such as rendered output.
  explicit DiMonoSampleStore(SampleBuffer samples, Ref<DiModalityTransform> modality = nullptr,
                             uint32_t inputCount = 0)
      : DiMonoSampleBase(std::move(samples), inputCount, std::move(modality)) {}

  /// With `kDetermineExtremes`, takes the two values as the extremes; 0, 0 means unknown. With
  /// `kDetermineNextToExtremes`, then finds the values next to them.
  void determineMinMax(int64_t minimum, int64_t maximum, unsigned mode);

  /// The extremes. Always succeeds.
  bool valueRange(double& minimum, double& maximum) const;

  /// The window over all values (index 0) or over all but the two extremes (index 1). False for
  /// another index, and for a width that is not positive, which is written all the same.
  bool windowFromRange(int index, double& centre, double& width) const;

  /// The window over a rectangle of one frame of `columns` x `rows`, cut to the frame. False when
  /// its corner lies outside the frame or it has no width.
  bool windowFromRegion(uint32_t left, uint32_t top, uint32_t regionWidth, uint32_t regionHeight,
                        uint32_t columns, uint32_t rows, uint32_t frame, double& centre,
                        double& width) const;

  /// The window that leaves out the fraction `threshold` of the samples at either end. False when
  /// nothing remains or the samples span more than 2^24 values.
  bool windowFromHistogram(double threshold, double& centre, double& width) const;

 protected:
  /// A store derived from `source`, whose transform it shares.
  DiMonoSampleStore(const DiMonoSampleStore& source, SampleBuffer samples)
      : DiMonoSampleStore(std::move(samples), source.modality(), source.inputCount()) {}

 private:
  size_t scannedCount() const;
  SampleRange extremes() const;
  SampleRange nextToExtremes() const;

  mutable std::optional<SampleRange> extremes_;
  mutable std::optional<SampleRange> nextToExtremes_;
};

/// A copy of whole frames of another store. It has no samples when the source ends before them.
class DiFrameCopySampleStore : public DiMonoSampleStore {
 public:
  DiFrameCopySampleStore(const DiMonoSampleStore& source, uint32_t firstFrame, uint32_t frameCount,
                         FrameSize size);

 private:
  static SampleBuffer copySamples(const DiSampleArray& source, uint64_t start, uint64_t count);
};

}  // namespace zolpren

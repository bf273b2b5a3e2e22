#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "image/base/sample_buffer.h"
#include "image/pixels/unpack.h"
#include "image/pixels/value_range.h"

namespace zolpren {

class DcmElement;

/// Samples, and the range of all of them where it was found while they were being made.
struct UnpackedSamples {
  SampleBuffer samples;
  std::optional<SampleRange> range;
};

/// The stored samples of all frames of an image, and which of them the selected frames cover.
/// It lives only until the modality conversion has made a sample store of it.
class DiRawPixelBase {
 public:
  /// Selects `count` samples from `start` on.
  DiRawPixelBase(SampleBuffer samples, uint32_t bitsStored, uint32_t start, uint32_t count)
      : DiRawPixelBase(UnpackedSamples{std::move(samples), std::nullopt}, bitsStored, start,
                       count) {}

  /// A range that comes with the samples spares `determineValueRange` a scan of them all.
  DiRawPixelBase(UnpackedSamples unpacked, uint32_t bitsStored, uint32_t start, uint32_t count);
  virtual ~DiRawPixelBase() = default;

  DiRepresentation representationCode() const { return representation_; }
  uint32_t bitsStored() const { return bitsStored_; }

  /// How many samples were unpacked; 0 when they could not be allocated.
  uint32_t storedCount() const { return storedCount_; }
  uint32_t start() const { return start_; }

  /// How many samples the selected frames should have.
  uint32_t requestedCount() const { return requestedCount_; }

  /// How many they really have: all from `start()` on when 0 or too many were requested.
  uint32_t count() const { return count_; }

  /// The range that the stored bits can express.
  double absMinimum() const;
  double absMaximum() const;

  /// Without an array when it could not be allocated or has been released. Samples that may
  /// have been written are scanned again for their range.
  const SampleBuffer& samples() const { return samples_; }
  SampleBuffer& samplesForWrite() {
    unpackedRange_.reset();
    return samples_;
  }
  SampleBuffer releaseSamples() { return std::move(samples_); }

  /// Finds the values that the next two report. False without samples.
  bool determineValueRange();

  /// Index 0 is the range of all stored samples, any other that of the selected ones.
  double minimumValue(int index) const { return static_cast<double>(range(index).minimum); }
  double maximumValue(int index) const { return static_cast<double>(range(index).maximum); }

 private:
  const SampleRange& range(int index) const { return index == 0 ? storedRange_ : selectedRange_; }

  SampleBuffer samples_;
  DiRepresentation representation_;
  uint32_t bitsStored_;
  uint32_t storedCount_;
  uint32_t start_;
  uint32_t requestedCount_;
  uint32_t count_;
  std::optional<SampleRange> unpackedRange_;
  SampleRange storedRange_;
  SampleRange selectedRange_;
};

/// Unpacks a PixelData element, which is not needed afterwards. OB is read as bytes into samples
/// as wide as BitsAllocated, anything else as words into samples as wide as BitsStored.
class DiRawPixelReader : public DiRawPixelBase {
 public:
  DiRawPixelReader(const DcmElement& element, BitLayout layout, uint32_t start, uint32_t count);
};

}  // namespace zolpren

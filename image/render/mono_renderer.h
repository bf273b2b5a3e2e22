#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <span>
#include <vector>

#include "image/base/sample_buffer.h"
#include "image/render/render_request.h"

namespace zolpren {

class ToneMap;

/// The answer of `DiMonoRendererBase::valueAbsent`.
enum class DiValueUse : int32_t { UsedOrUnknown = 0, Absent = 1, AboveMaximum = 2 };

/// One rendered frame. All the work is done when it is built; that nothing could be rendered shows
/// only in that there is no output data.
class DiMonoRendererBase {
 public:
  /// Renders into bytes for up to 8 bits, 16-bit words for up to 16 and 32-bit words beyond.
  static std::unique_ptr<DiMonoRendererBase> create(const DiRenderRequest& request);

  DiMonoRendererBase(const DiMonoRendererBase&) = delete;
  DiMonoRendererBase& operator=(const DiMonoRendererBase&) = delete;
  virtual ~DiMonoRendererBase() = default;

  /// The number of output values.
  uint32_t frameSize() const { return frameSize_; }
  /// How many of them the store had samples for. The rest are 0.
  uint32_t pixelCount() const { return pixelCount_; }
  /// The distance between the two output values of the request.
  uint32_t maximumValue() const { return maximumValue_; }

  virtual DiRepresentation representationCode() const = 0;
  size_t sampleSize() const { return bytesPerSample(representationCode()); }

  /// The request's buffer or the renderer's own; null when there is no output.
  virtual const void* outputData() const = 0;
  virtual void* outputDataForWrite() = 0;

  /// Forgets the output and hands it over; without an array when it was not the renderer's own.
  virtual SampleBuffer releaseOutputData() = 0;

  /// Every value in decimal, followed by a blank. False without output or when writing fails.
  virtual bool writeAsciiToFile(std::FILE* file) const = 0;
  virtual bool writeAsciiToStream(std::ostream& stream) const = 0;

  /// Notes once which values occur. It takes output, and a maximum value from 1 to 65535.
  virtual void buildUsedValueMap() = 0;
  DiValueUse valueAbsent(uint32_t value);

 protected:
  explicit DiMonoRendererBase(const DiRenderRequest& request);

  /// Empty until it is built.
  std::vector<uint8_t> usedValues_;

 private:
  uint32_t frameSize_;
  uint32_t pixelCount_;
  uint32_t maximumValue_;
};

/// The renderer for output values of type `Out`: an unsigned integer of 8, 16 or 32 bits.
template <typename Out>
class DiMonoRenderer final : public DiMonoRendererBase {
 public:
  explicit DiMonoRenderer(const DiRenderRequest& request);

  DiRepresentation representationCode() const override {
    return DiRepresentationTag<Out>::representationCode();
  }
  const void* outputData() const override { return values_.data(); }
  void* outputDataForWrite() override { return values_.data(); }
  SampleBuffer releaseOutputData() override;

  bool writeAsciiToFile(std::FILE* file) const override;
  bool writeAsciiToStream(std::ostream& stream) const override;
  void buildUsedValueMap() override;

 private:
  bool obtainBuffer(void* buffer);
  void renderVoiLut(const DiRenderRequest& request);
  void renderWindow(const DiRenderRequest& request);
  void renderWithoutVoi(const DiRenderRequest& request);
  void renderThrough(const ToneMap& map, const DiRenderRequest& request);

  std::span<Out> values_;
  SampleBuffer ownedValues_;
};

extern template class DiMonoRenderer<uint8_t>;
extern template class DiMonoRenderer<uint16_t>;
extern template class DiMonoRenderer<uint32_t>;

}  // namespace zolpren

#pragma once

#include <cstdint>

#include "image/render/render_request.h"

namespace zolpren {

/// The output value for each sample of one rendering: VOI, presentation LUT, display LUT.
///
/// It answers for any sample, also one outside the range of modality values, and never with more
/// than the greater of the two output values or an entry of the display LUT. The three paths scale
/// differently on purpose, and the order of every floating-point step decides the last bit.
///
/// The request must have a store, and its tables must outlive the map. `pixelCount` is the number
/// of samples that will be rendered.
class ToneMap {
 public:
  /// The linear window of PS3.3 C.11.2.1.2, whose width is at least 1.
  static ToneMap forWindow(const DiRenderRequest& request, uint32_t pixelCount);
  /// The request's VOI LUT, which is valid.
  static ToneMap forVoiLut(const DiRenderRequest& request);
  /// Spreads all the values that the modality transform could produce.
  static ToneMap withoutVoi(const DiRenderRequest& request, uint32_t pixelCount);

  uint32_t operator()(int64_t sample) const { return (this->*path_)(sample); }

 private:
  using Path = uint32_t (ToneMap::*)(int64_t) const;

  ToneMap(const DiRenderRequest& request, Path path, uint32_t displayDepth, uint32_t pixelCount);

  uint32_t throughWindow(int64_t sample) const;
  uint32_t throughVoiLut(int64_t sample) const;
  uint32_t throughRange(int64_t sample) const;

  void planSteps(double outputs, double inputs, double lastInput);
  void planSteps(double outputs, double levels) { planSteps(outputs, levels, levels - 1.0); }
  double lastPosition() const;
  uint32_t stepFrom(double position) const;

  uint32_t present(int64_t index) const;
  uint32_t fromTableValue(uint32_t value) const;
  uint32_t toOutput(double value) const;

  Path path_;
  const DiTableBase* voiLut_ = nullptr;
  const DiTableBase* presentationLut_;
  const DiTableBase* displayLut_;
  uint32_t low_;
  uint32_t high_;
  bool inverted_;

  double absMinimum_ = 0;
  double absMaximum_ = 0;
  /// Set for a frame with many more pixels than possible values. Its samples stand for the
  /// `valueCount_` values from `absMinimum_` on, which differs when that is no whole number.
  bool byPosition_ = false;
  double valueCount_ = 0;

  double lowerEdge_ = 0;
  double upperEdge_ = 0;
  double windowSpan_ = 0;
  bool signedInput_ = false;

  /// From the input to the index of the next table or, without one, to the output.
  double factor_ = 0;
  double offset_ = 0;
  /// From an entry of the last table to the output in a window, when there is no display LUT.
  double entryFactor_ = 0;
  /// Without VOI or through a VOI LUT, with no display LUT, the output lies the whole part of
  /// position times `stepFactor_` over `stepDivisor_` away from low, toward high.
  bool spreadEntries_ = false;
  double stepFactor_ = 0;
  double stepDivisor_ = 1;
};

}  // namespace zolpren

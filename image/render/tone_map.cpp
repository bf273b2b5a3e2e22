/*
 * Turns stored samples into output values. A factory chooses one of three paths for the first
 * stage (window, VOI LUT or full range) and computes its factors once, so that the call for each
 * sample needs little more than a multiplication and table lookups. The first stage feeds the
 * presentation LUT if there is one, then the display LUT. Without a display LUT, the result is
 * scaled linearly between low and high. Inversion lies in the order of low and high for linear
 * output, but has to be done by reading the display LUT backwards.
 */
#include "image/render/tone_map.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "image/base/messages.h"
#include "image/display/display_curve.h"
#include "image/pixels/sample_store.h"

namespace zolpren {
namespace {

const DiTableBase* ifValid(const DiTableBase* table) {
  return table != nullptr && table->isValid() ? table : nullptr;
}

const DiTableBase* findDisplayLut(DiDisplayCurve* curve, uint32_t depth) {
  if (curve == nullptr || !curve->isValid()) return nullptr;
  const DiTableBase* table = ifValid(curve->tableForDepth(static_cast<int>(depth)));
  if (table == nullptr) {
    imageWarning("can't create display LUT ... ignoring display transformation !");
  }
  return table;
}

/// 2^bits, for the entries of `table`.
double levelsOf(const DiTableBase& table) { return maxValueOfBits(table.bits()) + 1.0; }

/// The output values from low to high, whichever is greater.
double outputValues(const DiRenderRequest& request) {
  // Converting before subtracting avoids unsigned wrapping: both 0 to 255 and 255 to 0 give 256.
  return std::fabs(static_cast<double>(request.high) - request.low) + 1.0;
}

/// Truncates toward zero, within 0..limit. NaN gives 0.
uint32_t truncateWithin(double value, uint32_t limit) {
  // The limit is applied before the conversion, since converting a double that does not fit the
  // integer type is undefined. The comparison is false for NaN, which therefore takes the 0
  // branch.
  return value > 0 ? static_cast<uint32_t>(std::min<double>(value, limit)) : 0;
}

int64_t toIndex(double value) { return truncateWithin(value, DiTableBase::kMaxCount); }

}  // namespace

/// `displayDepth` is the depth of what reaches the display LUT when there is no presentation LUT.
ToneMap::ToneMap(const DiRenderRequest& request, Path path, uint32_t displayDepth,
                 uint32_t pixelCount)
    : path_(path),
      presentationLut_(ifValid(request.presentationLut)),
      displayLut_(findDisplayLut(request.displayCurve,
                                 presentationLut_ ? presentationLut_->bits() : displayDepth)),
      low_(request.low),
      high_(request.high),
      inverted_(low_ > high_) {
  constexpr double kPixelsPerValue = 3;
  if (const auto& modality = request.store->modality()) {
    absMinimum_ = modality->absMinimum();
    absMaximum_ = modality->absMaximum();
  }
  valueCount_ = std::trunc(absMaximum_ - absMinimum_ + 1.0);
  // A range of -1024 to 3071 has 4096 values, so 16-bit samples are treated by position from 12289
  // pixels on. The VOI LUT path passes 0 pixels and does not read this flag.
  byPosition_ = bytesPerSample(request.store->representationCode()) <= sizeof(uint16_t) &&
                pixelCount > kPixelsPerValue * valueCount_;
}

// A centre of 128 and a width of 256 give a width of 255, a centre of 127.5 and edges at 0 and
// 255. With low 0 and high 255 the factor is then 1 and the offset 0. With low and high exchanged
// they are -1 and 255, so 100 becomes 155.
ToneMap ToneMap::forWindow(const DiRenderRequest& request, uint32_t pixelCount) {
  const size_t sampleBits = CHAR_BIT * bytesPerSample(request.store->representationCode());
  ToneMap map(request, &ToneMap::throughWindow, static_cast<uint32_t>(sampleBits), pixelCount);

  const double width = request.windowWidth - 1.0;
  const double centre = request.windowCentre - 0.5;
  const double span = static_cast<double>(request.high) - request.low;
  // A window of width 1 leaves a span of 0. Its factor is set to 0 instead of dividing, and
  // throughWindow then decides by the edge alone.
  const auto perInputStep = [width](double steps) { return width == 0.0 ? 0.0 : steps / width; };
  map.windowSpan_ = width;
  map.lowerEdge_ = centre - width * 0.5;
  map.upperEdge_ = centre + width * 0.5;

  if (map.presentationLut_ != nullptr) {
    map.factor_ = perInputStep(map.presentationLut_->count() - 1);
    map.entryFactor_ = span / (levelsOf(*map.presentationLut_) - 1.0);
  } else if (map.displayLut_ != nullptr) {
    const double lastIndex = map.displayLut_->count() - 1;
    // For inverted output the index runs down from the last entry as the distance from the lower
    // edge grows.
    map.factor_ = perInputStep(map.inverted_ ? -lastIndex : lastIndex);
    map.offset_ = map.inverted_ ? lastIndex : 0.0;
  } else if (width != 0.0) {
    map.factor_ = span / width;
    map.offset_ = request.high - (centre / width + 0.5) * span;
  }
  return map;
}

uint32_t ToneMap::throughWindow(int64_t sample) const {
  auto value = static_cast<double>(sample);
  if (byPosition_) {
    // Replaces the whole part of the minimum by the minimum itself: with a minimum of -0.5, sample
    // 3 is taken as 2.5. A whole minimum changes nothing.
    value = (value - std::trunc(absMinimum_)) + absMinimum_;
  }
  // A value on the lower edge counts as below and one on the upper edge as inside. When the edges
  // coincide, each sample is thus on exactly one side.
  const bool below = value <= lowerEdge_;
  const bool above = value > upperEdge_;

  if (presentationLut_ != nullptr) {
    if (below || above) return present(below ? 0 : presentationLut_->count() - 1);
    return present(toIndex((value - lowerEdge_) * factor_));
  }
  if (displayLut_ != nullptr) {
    // With no span, the distance is 0 for both sides and could not tell them apart. fromTableValue
    // takes care of inversion here, which otherwise lies in factor_ and offset_.
    if (windowSpan_ == 0.0) return fromTableValue(below ? 0 : displayLut_->count() - 1);
    const double distance = std::clamp(value - lowerEdge_, 0.0, windowSpan_);
    return displayLut_->clampedEntry(toIndex(factor_ * distance + offset_));
  }
  if (below || above) return below ? low_ : high_;
  return toOutput(factor_ * value + offset_);
}

ToneMap ToneMap::forVoiLut(const DiRenderRequest& request) {
  const DiTableBase& voiLut = *request.voiLut;
  ToneMap map(request, &ToneMap::throughVoiLut, voiLut.bits(), 0);
  map.voiLut_ = &voiLut;
  map.signedInput_ = request.signedInput;
  if (map.presentationLut_ != nullptr) {
    // Scales entries to indexes: a 12-bit VOI LUT before 256 entries gives 0.0625, so 4095 reaches
    // index 255.
    map.factor_ = map.presentationLut_->count() / levelsOf(voiLut);
  }
  const DiTableBase& lastTable = map.presentationLut_ != nullptr ? *map.presentationLut_ : voiLut;
  map.spreadEntries_ = true;
  map.planSteps(outputValues(request), levelsOf(lastTable));
  return map;
}

// The first input value is stored as 16 unsigned bits and must be reinterpreted for signed input:
// 64536 means -1000, so sample -1000 gets index 0. The subtraction is done in 64 bits and may give
// a negative index.
uint32_t ToneMap::throughVoiLut(int64_t sample) const {
  const uint16_t first = voiLut_->firstEntry();
  const int64_t index = signedInput_
                            ? int64_t{static_cast<int32_t>(sample)} - static_cast<int16_t>(first)
                            : sample - first;
  const uint16_t value = voiLut_->clampedEntry(index);
  return presentationLut_ != nullptr ? present(toIndex(value * factor_)) : fromTableValue(value);
}

ToneMap ToneMap::withoutVoi(const DiRenderRequest& request, uint32_t pixelCount) {
  const auto& modality = request.store->modality();
  ToneMap map(request, &ToneMap::throughRange, modality ? modality->bitCount() : 0, pixelCount);

  const double inputSteps = map.absMaximum_ - map.absMinimum_ + 1.0;
  if (map.presentationLut_ != nullptr) {
    map.factor_ = map.presentationLut_->count() / inputSteps;
    map.spreadEntries_ = true;
    map.planSteps(outputValues(request), levelsOf(*map.presentationLut_));
  } else {
    // The display LUT needs no step plan, since throughRange uses the position as its index. The
    // plan serves plain output.
    map.planSteps(outputValues(request), inputSteps, map.lastPosition());
  }
  return map;
}

/// Fewer inputs than outputs are stretched so that the last input gives high exactly; otherwise
/// the inputs fall into equal steps, one for each output value. Either way the steps are counted
/// from low, so that both directions reach both ends.
void ToneMap::planSteps(double outputs, double inputs, double lastInput) {
  if (inputs >= outputs) {
    stepFactor_ = outputs / inputs;
  } else {
    stepFactor_ = outputs - 1.0;
    stepDivisor_ = std::max(lastInput, 1.0);
  }
}

/// The position of the top of the range; the bottom is at 0.
double ToneMap::lastPosition() const {
  return byPosition_ ? valueCount_ - 1.0 : absMaximum_ - absMinimum_;
}

// Steps are truncated before they are applied to low, so both directions round alike: 119 steps
// give 119 from low 0 and 136 from low 255.
uint32_t ToneMap::stepFrom(double position) const {
  const double steps = std::trunc(position * stepFactor_ / stepDivisor_);
  return toOutput(inverted_ ? low_ - steps : low_ + steps);
}

uint32_t ToneMap::throughRange(int64_t sample) const {
  const double first = byPosition_ ? std::trunc(absMinimum_) : absMinimum_;
  const double last = lastPosition();
  // Samples outside the range take the position of the nearer end.
  const double position = std::max(std::min(static_cast<double>(sample) - first, last), 0.0);

  if (presentationLut_ != nullptr) return present(toIndex(position * factor_));
  if (displayLut_ != nullptr) {
    return displayLut_->clampedEntry(toIndex(inverted_ ? last - position : position));
  }
  return stepFrom(position);
}

uint32_t ToneMap::present(int64_t index) const {
  return fromTableValue(presentationLut_->clampedEntry(index));
}

/// `value` has the depth for which the display LUT was made.
uint32_t ToneMap::fromTableValue(uint32_t value) const {
  // In a window, entries are scaled directly: with 8-bit entries and outputs 0 to 65535, entry 128
  // gives 128 * 257 = 32896. The other two paths use the step plan instead.
  if (displayLut_ == nullptr) {
    return spreadEntries_ ? stepFrom(value) : toOutput(value * entryFactor_ + low_);
  }
  // The 64-bit count keeps the subtraction signed, so a value beyond the table gives a negative
  // index instead of a huge one.
  return displayLut_->clampedEntry(inverted_ ? int64_t{displayLut_->count()} - 1 - value : value);
}

/// With extreme windows or ranges, rounding could otherwise turn the darkest value into white.
uint32_t ToneMap::toOutput(double value) const {
  return truncateWithin(value, std::max(low_, high_));
}

}  // namespace zolpren

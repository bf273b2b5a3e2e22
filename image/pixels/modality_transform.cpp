/*
 * Decides how stored values become modality values and works out the resulting range, bit depth
 * and sample type. The constructors that take a reader start from its value range, then replace it
 * by that of a lookup table or map it through the rescale. They choose the representation last,
 * because it depends on the final range. When a table or slope proves unusable, the input range
 * stays and values pass unchanged.
 */
#include "image/pixels/modality_transform.h"

#include <utility>

#include "data/dict/tags.h"
#include "data/uid/uids.h"
#include "image/base/messages.h"
#include "image/pixels/raw_pixel_reader.h"

namespace zolpren {
namespace {

bool ignoresTableBits(const DiSourceDocument& document) {
  return hasFlag(document.flags(), DiDocumentFlag::IgnoreTableBitsValue);
}

/// In these classes the transform undoes the detector's response; it is not meant for display.
bool isXaOrXrf(const DiSourceDocument& document) {
  std::string_view sopClass;
  document.getText(tag::SOPClassUID, sopClass);
  return sopClass == uid::XRayAngiographicImageStorage ||
         sopClass == uid::XRayFluoroscopyImageStorage;
}

}  // namespace

DiModalityTransform::DiModalityTransform(const DiSourceDocument& document, DiRawPixelBase& reader) {
  using enum DiDocumentFlag;
  adoptInputRange(document, reader);
  if (hasFlag(document.flags(), PresentationStateMode | IgnoreModalityTransform)) {
    imageInfo("configuration flag set ... ignoring possible modality transform !");
  } else if (isXaOrXrf(document)) {
    imageInfo("processing XA or XRF image ... ignoring possible modality transform !");
  } else {
    readFromDataset(document);
  }
  chooseRepresentation();
}

// The rescale is marked as present from the start; `validateRescale` withdraws it if the slope is
// 0.
DiModalityTransform::DiModalityTransform(const DiSourceDocument& document, DiRawPixelBase& reader,
                                         double slope, double intercept)
    : rescaleIntercept_(intercept), rescaleSlope_(slope), hasRescaling_(true) {
  adoptInputRange(document, reader);
  validateRescale();
  chooseRepresentation();
}

DiModalityTransform::DiModalityTransform(const DiSourceDocument& document, DiRawPixelBase& reader,
                                         const DcmElement& data, const DcmElement& descriptor,
                                         const DcmElement* explanation) {
  adoptInputRange(document, reader);
  lookupTable_ =
      std::make_unique<DiDataTable>(data, descriptor, explanation, ignoresTableBits(document));
  // For an unusable table this changes nothing, so the range of the stored values stays in force.
  adoptTableRange();
  chooseRepresentation();
}

DiModalityTransform::DiModalityTransform(uint32_t bits)
    : bitCount_(bits), absMaximum_(maxValueOfBits(bits)) {}

void DiModalityTransform::adoptInputRange(const DiSourceDocument& document,
                                          DiRawPixelBase& reader) {
  constexpr int kSelectedFrames = 1;
  // Must precede the calls below, which read the range it determines.
  reader.determineValueRange();
  minValue_ = reader.minimumValue(kSelectedFrames);
  maxValue_ = reader.maximumValue(kSelectedFrames);
  bitCount_ = reader.bitsStored();
  absMinimum_ = reader.absMinimum();
  absMaximum_ = reader.absMaximum();

  // Preset to 1 so that a missing attribute raises no warning. Another value is only reported, and
  // processing goes on.
  uint16_t samplesPerPixel = 1;
  document.getValueU16(tag::SamplesPerPixel, samplesPerPixel);
  if (samplesPerPixel != 1) {
    imageWarning("invalid value for 'SamplesPerPixel' (", samplesPerPixel, ") ... assuming 1 !");
  }
}

void DiModalityTransform::readFromDataset(const DiSourceDocument& document) {
  lookupTable_ = std::make_unique<DiDataTable>(document, tag::ModalityLUTSequence,
                                               tag::LUTDescriptor, tag::LUTData,
                                               tag::LUTExplanation, ignoresTableBits(document), 0);
  adoptTableRange();

  // Both attributes are read before they are combined, and one without the other does not count as
  // a rescale.
  const bool hasIntercept = document.getValueF64(tag::RescaleIntercept, rescaleIntercept_) > 0;
  const bool hasSlope = document.getValueF64(tag::RescaleSlope, rescaleSlope_) > 0;
  hasRescaling_ = hasIntercept && hasSlope;
  validateRescale();
}

void DiModalityTransform::adoptTableRange() {
  if (!hasLookupTable()) return;
  minValue_ = lookupTable_->minimum();
  maxValue_ = lookupTable_->maximum();
  bitCount_ = lookupTable_->bits();
  // Table entries are unsigned, so 12 bits give a possible range of 0 to 4095, while the minimum
  // and maximum above come from the table itself.
  absMinimum_ = 0;
  absMaximum_ = maxValueOfBits(bitCount_);
}

void DiModalityTransform::validateRescale() {
  if (!hasRescaling_) return;
  // Tested before the range is touched, since that range already describes the table's output and
  // must not be rescaled.
  if (hasLookupTable()) {
    imageWarning("redundant values for 'RescaleSlope/Intercept'",
                 " ... using modality LUT transformation !");
    hasRescaling_ = false;
    return;
  }
  // A slope of 0 would map every value to the intercept and erase the image.
  if (rescaleSlope_ == 0) {
    imageWarning("invalid value for 'RescaleSlope' (", rescaleSlope_,
                 ") ... ignoring modality transformation !");
    hasRescaling_ = false;
    return;
  }
  // Maps both the used and the possible range. With slope 1 and intercept -1024, 0 to 4095 becomes
  // -1024 to 3071.
  for (double* end : {&minValue_, &maxValue_, &absMinimum_, &absMaximum_}) {
    *end = *end * rescaleSlope_ + rescaleIntercept_;
  }
  // A negative slope reverses the order: slope -1 and intercept 0 turn 0 to 4095 into 0 to -4095,
  // so the ends are exchanged before the bits are counted.
  if (rescaleSlope_ < 0) {
    std::swap(minValue_, maxValue_);
    std::swap(absMinimum_, absMaximum_);
  }
  bitCount_ = ImageRangeUtil::bitsForRange(absMinimum_, absMaximum_);
}

void DiModalityTransform::chooseRepresentation() {
  // Uses the range that occurs, not the possible one, so the samples may get a narrower type than
  // `bitCount_` suggests. `DiModalityConverter` allocates its output by this choice, so it must
  // follow every change of the range.
  representation_ = ImageRangeUtil::representationForRange(minValue_, maxValue_);
}

}  // namespace zolpren

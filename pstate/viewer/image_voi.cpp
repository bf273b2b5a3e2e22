/*
 * Turns the VOI windows and VOI lookup tables stored in an image into lists a viewer can offer.
 * Each list reads its attributes from the dataset, tries every entry on its own and appends only
 * those that read well, so one malformed entry does not cost the others. Only exhausted memory
 * ends the reading with an error. Entries without an explanation get one made from their numbers.
 */
#include "pstate/viewer/image_voi.h"

#include <utility>

#include "pstate/refs/softcopy_voi.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

uint32_t valueCount(const DcmElement& element) {
  // An empty element counts as no values, whatever its multiplicity would say.
  return element.isEmpty() ? 0 : element.valueMultiplicity();
}

PlainString numberText(double value) {
  return FileAndTextUtil::ftoa(value, float_format::upperCase);
}

}  // namespace

void ImageVoiWindow::clear() {
  voiCenter_ = 0;
  voiWidth_ = 0;
  voiExplanation_.clear();
}

StatusCondition ImageVoiWindow::readFromImage(uint32_t index, const DcmElement& centers,
                                              const DcmElement& widths,
                                              const DcmElement* explanations) {
  if (index >= valueCount(centers) || index >= valueCount(widths)) return DcmCondIllegalCall;
  // Both numbers are read into locals first, so a failure on the second leaves the window as it
  // was.
  double newCenter = 0;
  double newWidth = 0;
  RETURN_IF_BAD(centers.getValueF64(newCenter, index));
  RETURN_IF_BAD(widths.getValueF64(newWidth, index));

  voiCenter_ = newCenter;
  voiWidth_ = newWidth;
  if (explanations && index < valueCount(*explanations)) {
    voiExplanation_ = explanations->valueString(index);
  } else {
    voiExplanation_ =
        concat("window center=", numberText(voiCenter_), " width=", numberText(voiWidth_));
  }
  return StatusNormal;
}

StatusCondition ImageVoiWindowList::readFromImage(const DcmItem& image) {
  DcmDecimalStringElement centers(tag::WindowCenter);
  DcmDecimalStringElement widths(tag::WindowWidth);
  DcmLongStringElement explanations(tag::WindowCenterWidthExplanation);
  StatusCondition read = readAttributes(image, centers, widths, explanations);
  // Other failures are passed over here: an attribute that could not be read shows up below as a
  // missing value.
  if (read == StatusMemoryExhausted) return read;

  // The centers set the count. With three centers and two widths, index 2 is refused by the window
  // and two windows are appended.
  const uint32_t count = valueCount(centers);
  for (uint32_t index = 0; index < count; ++index) {
    std::unique_ptr<ImageVoiWindow> window = makeItem();
    if (window->readFromImage(index, centers, widths, &explanations).good()) {
      append(std::move(window));
    }
  }
  return StatusNormal;
}

StatusCondition ImageVoiLut::readFromItem(const DcmItem& item) {
  RETURN_IF_BAD(table_.readFromItem(item));
  if (!table_.isComplete()) return DcmCondIllegalCall;
  if (!table_.explanation.isEmpty()) return StatusNormal;
  return table_.explanation.setValueText(
      concat("VOI LUT entries=", u16OrZero(table_.descriptor, LutElements::kEntryCount),
             " bits=", u16OrZero(table_.descriptor, LutElements::kBitsPerEntry)));
}

StatusCondition ImageVoiLut::assignToVoiItem(SoftcopyVoiItem& item) const {
  return item.assignVoiLut(table_.descriptor, table_.data, table_.explanation);
}

StatusCondition ImageVoiLutList::readFromImage(const DcmItem& image) {
  const auto* sequence = image.find<DcmSequenceOfItems>(tag::VOILUTSequence);
  // An image without the sequence has no tables, which is no error.
  if (!sequence) return StatusNormal;

  for (const DcmItem& item : *sequence) {
    std::unique_ptr<ImageVoiLut> lut = makeItem();
    StatusCondition read = lut->readFromItem(item);
    if (read == StatusMemoryExhausted) return read;
    if (read.good()) append(std::move(lut));
  }
  return StatusNormal;
}

}  // namespace zolpren

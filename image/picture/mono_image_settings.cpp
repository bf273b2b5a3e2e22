// The VOI, presentation, hardcopy and display settings of a monochrome image.

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/dict/tags.h"
#include "data/tree/sequence.h"
#include "image/display/gsdf_curve.h"
#include "image/picture/mono_image.h"

namespace zolpren {
namespace {

// Width of a table entry and of a P-value, and so the upper limit for depths in the table and
// linear conversions below.
constexpr int kEntryBits = 16;
/// A presentation LUT maps its input from 0 on, whatever its descriptor says (PS3.3 C.11.4).
constexpr int32_t kFirstPresentationInput = 0;

}  // namespace

// The common end of all the methods that set a window. It drops the VOI table first, so a refused
// width leaves the image with neither a table nor a valid window.
int DiMonoImage::useVoiWindow(double centre, double width, const char* explanation) {
  settings_.voiLut.reset();
  settings_.voiExplanation = explanation;
  // The old validity is needed below: equal numbers mean "nothing to do" only if they were in use.
  // A width that is not a number fails the comparison and is refused.
  const bool wasValid = std::exchange(settings_.windowValid, width >= 1.0);
  if (!settings_.windowValid) return kRefused;
  if (wasValid && centre == settings_.windowCentre && width == settings_.windowWidth) {
    return kNothingToDo;
  }
  settings_.windowCentre = centre;
  settings_.windowWidth = width;
  return kDone;
}

int DiMonoImage::useMinMaxWindow(int index) {
  double centre = 0;
  double width = 0;
  // Any index other than 0 is taken as 1.
  const bool found = store_ && store_->windowFromRange(index != 0 ? 1 : 0, centre, width);
  return found ? useVoiWindow(centre, width, "Min-Max Window") : kRefused;
}

int DiMonoImage::useRoiWindow(uint32_t left, uint32_t top, uint32_t width, uint32_t height,
                              uint32_t frame) {
  double centre = 0;
  double windowWidth = 0;
  // The frame is checked before the store sees it, and the region is given in the pixels of this
  // image.
  const bool found = store_ && frame < frameCount() &&
                     store_->windowFromRegion(left, top, width, height, columns(), rows(), frame,
                                              centre, windowWidth);
  return found ? useVoiWindow(centre, windowWidth, "ROI Window") : kRefused;
}

int DiMonoImage::useHistogramWindow(double threshold) {
  double centre = 0;
  double width = 0;
  const bool found = store_ && store_->windowFromHistogram(threshold, centre, width);
  return found ? useVoiWindow(centre, width, "Histogram Window") : kRefused;
}

// In presentation state mode the windows and tables of the image's dataset are not used. The check
// for a document also covers the dereferences in the two callers.
bool DiMonoImage::offersDatasetVoi() const {
  return document() != nullptr && !hasDocumentFlag(DiDocumentFlag::PresentationStateMode);
}

int DiMonoImage::useDatasetWindow(uint32_t index) {
  if (!offersDatasetVoi()) return kRefused;
  double centre = 0;
  double width = 0;
  // A window needs both numbers, so the shorter list counts: three centres and two widths make two
  // windows. The count is stored even if the index turns out to be too high.
  settings_.windowCount = std::min(document()->getValueF64(tag::WindowCenter, centre, index),
                                   document()->getValueF64(tag::WindowWidth, width, index));
  // This also covers missing attributes, for which the count is 0.
  if (index >= settings_.windowCount) return kRefused;
  const int result = useVoiWindow(centre, width);
  // Has to follow useVoiWindow, which overwrites the explanation. Only the filled member matters
  // here, not the returned pointer.
  voiWindowExplanation(index, settings_.voiExplanation);
  return result;
}

// When there is no valid window the arguments keep their values.
bool DiMonoImage::currentWindow(double& centre, double& width) const {
  if (settings_.windowValid) {
    centre = settings_.windowCentre;
    width = settings_.windowWidth;
  }
  return settings_.windowValid;
}

bool DiMonoImage::useVoiTable(const DcmElement& data, const DcmElement& descriptor,
                              const DcmElement* explanation, bool ignoreBits) {
  return adoptVoiLut(makeRef<DiDataTable>(data, descriptor, explanation, ignoreBits));
}

bool DiMonoImage::useDatasetVoiTable(uint32_t index, bool ignoreBits) {
  // The test comes first because the table is built from the dereferenced document. The
  // constructor also gets the address of `voiLutCount`.
  return offersDatasetVoi() &&
         adoptVoiLut(makeRef<DiDataTable>(*document(), tag::VOILUTSequence, tag::LUTDescriptor,
                                          tag::LUTData, tag::LUTExplanation, ignoreBits, index,
                                          &settings_.voiLutCount));
}

// The table is kept even if it is invalid, and the result tells which it was. The explanation must
// be read through the member, as `table` is empty after the move.
bool DiMonoImage::adoptVoiLut(Ref<DiDataTable> table) {
  settings_.voiLut = std::move(table);
  settings_.voiExplanation = settings_.voiLut->explanation();
  return settings_.voiLut->isValid();
}

int DiMonoImage::dropVoiTransform() {
  const bool hadWindow = std::exchange(settings_.windowValid, false);
  // Holding the old table here keeps it alive for the question below, after the settings have let
  // it go. An invalid table without a window does not count as a change.
  const Ref<DiDataTable> table = std::exchange(settings_.voiLut, nullptr);
  settings_.voiExplanation.clear();
  return hadWindow || (table && table->isValid()) ? kDone : kNothingToDo;
}

// The result points into the caller's `buffer` and lasts only as long as that is unchanged. The
// buffer is empty when null is returned.
const char* DiMonoImage::voiWindowExplanation(uint32_t index, PlainString& buffer) const {
  buffer.clear();
  const bool found = document() != nullptr &&
                     document()->getString(tag::WindowCenterWidthExplanation, buffer, index) > 0;
  return found ? buffer.c_str() : nullptr;
}

const char* DiMonoImage::voiLutExplanation(uint32_t index, PlainString& buffer) const {
  buffer.clear();
  const DcmSequenceOfItems* tables = nullptr;
  // The order matters: getSequence sets `tables`, and the index is checked against the number of
  // items before itemAt is called.
  const bool found =
      document() != nullptr && index < document()->getSequence(tag::VOILUTSequence, tables) &&
      document()->getString(tag::LUTExplanation, buffer, 0, tables->itemAt(index)) > 0;
  return found ? buffer.c_str() : nullptr;
}

int DiMonoImage::usePresentationShape(DiPresentationShape shape) {
  // A table takes precedence over the shape in prepareRendering, so it has to go for the new shape
  // to show.
  settings_.presentationLut.reset();
  return std::exchange(settings_.presentationShape, shape) == shape ? kNothingToDo : kDone;
}

bool DiMonoImage::usePresentationTable(const DcmElement& data, const DcmElement& descriptor,
                                       const DcmElement* explanation, bool ignoreBits) {
  settings_.presentationLut =
      makeRef<DiDataTable>(data, descriptor, explanation, ignoreBits, kFirstPresentationInput);
  settings_.presentationShape = DiPresentationShape::None;
  return settings_.presentationLut->isValid();
}

bool DiMonoImage::useInversePresentationTable(const DcmElement& data, const DcmElement& descriptor,
                                              bool ignoreBits) {
  // The given table serves only as the source and ends with this call; the settings keep its
  // inverse. If none can be made, the former table is gone as well.
  const DiDataTable table(data, descriptor, nullptr, ignoreBits, kFirstPresentationInput);
  settings_.presentationLut = table.makeInverse();
  return settings_.presentationLut && settings_.presentationLut->isValid();
}

DiPresentationShape DiMonoImage::presentationShapeCode() const {
  return settings_.presentationLut ? DiPresentationShape::None : settings_.presentationShape;
}

int DiMonoImage::useHardcopyConditions(uint32_t minDensity, uint32_t maxDensity,
                                       uint32_t reflectedLight, uint32_t illumination) {
  // Equal densities would leave buildLinOdTable no range to divide.
  if (minDensity >= maxDensity) return kRefused;
  const HardcopyConditions conditions{minDensity, maxDensity, reflectedLight, illumination};
  if (std::exchange(settings_.hardcopy, conditions) == conditions) return kNothingToDo;
  // A LinOD table is calculated from the film conditions, so the old one is dropped and
  // prepareRendering builds it anew. The stored shape is read directly, because
  // presentationShapeCode reports None while a table exists.
  if (settings_.presentationShape == DiPresentationShape::LinOd) {
    settings_.presentationLut.reset();
  }
  return kDone;
}

// Fills a table whose input runs evenly through the film densities and whose output is
// proportional to the JND index, the scale of perceived brightness. It never replaces a table that
// is already set.
bool DiMonoImage::buildLinOdTable(uint32_t count, int bits) {
  // Densities are kept in hundredths: 300 stands for 3.0.
  constexpr double kDensityUnit = 0.01;
  // A single entry would make the step below a division by zero, and deeper values would not fit
  // into 16-bit entries.
  if (settings_.presentationLut || count <= 1 || count > DiTableBase::kMaxCount || bits < 1 ||
      bits > kEntryBits) {
    return false;
  }
  const HardcopyConditions& film = settings_.hardcopy;
  // The light seen is the reflected part plus what the film lets through. With 10 reflected, 2000
  // illumination and density 1 it is 10 + 2000 * 0.1 = 210.
  const auto jndIndex = [&film](double density) {
    return DiGsdfCurve::luminanceToJndIndex(film.reflectedLight +
                                            film.illumination * std::pow(10.0, -density));
  };
  const double minDensity = film.minDensity * kDensityUnit;
  const double maxDensity = film.maxDensity * kDensityUnit;
  // The highest density lets the least light through, so it gives the lower end of the index
  // range.
  const double darkest = jndIndex(maxDensity);
  const double brightest = jndIndex(minDensity);
  SampleBuffer table(DiRepresentation::Unsigned16, count);
  // Written as a negation so that an index that is not a number fails as well, before the
  // difference becomes a divisor.
  if (!table || !(brightest > darkest)) return false;

  const double white = maxValueOfBits(static_cast<uint32_t>(bits));
  const double factor = white / (brightest - darkest);
  const double step = (maxDensity - minDensity) / (count - 1);
  const std::span<uint16_t> entries = table.view<uint16_t>();
  for (uint32_t i = 0; i < count; ++i) {
    // The density rises with `i`, so the entries fall from white to 0.
    const double level = (jndIndex(minDensity + i * step) - darkest) * factor;
    // Clamping comes before the conversion, because a rounding error could take the level just
    // outside the range and wrap it around.
    entries[i] = static_cast<uint16_t>(truncLow32(std::clamp(level, 0.0, white)));
  }
  // Rounding must not keep the table from its two ends.
  entries.front() = static_cast<uint16_t>(white);
  entries.back() = 0;
  settings_.presentationLut = makeRef<DiDataTable>(std::move(table), static_cast<uint16_t>(bits));
  return settings_.presentationLut->isValid();
}

bool DiMonoImage::attachDisplayCurve(DiDisplayCurve* curve) {
  // Only the pointer is kept, so the curve has to live as long as it is attached. An invalid one
  // is stored too, and prepareRendering passes over it.
  settings_.displayCurve = curve;
  return curve != nullptr && curve->isValid();
}

int DiMonoImage::detachDisplayCurve() {
  return std::exchange(settings_.displayCurve, nullptr) == nullptr ? kNothingToDo : kDone;
}

// The result tells how the level was found: through the display curve or by plain scaling.
int DiMonoImage::pvalueToDrivingLevel(uint16_t pValue, uint16_t& level, int bits) const {
  constexpr double kPerPValue = 1.0 / UINT16_MAX;
  const uint32_t maxLevel = maxValueOfBits(static_cast<uint32_t>(bits));
  DiDisplayCurve* curve = settings_.displayCurve;
  // The curve is used only if it was made for exactly this number of levels. Otherwise the linear
  // way below takes over.
  if (curve != nullptr && curve->isValid() && curve->maxDdlValue() == maxLevel) {
    const DiTableBase* table = curve->tableForDepth(kEntryBits);
    if (table != nullptr && table->isValid()) {
      level = table->clampedEntry(pValue);
      return kCalibratedLevel;
    }
  }
  // Checked only for the linear way, whose result has to fit into the 16 bits of `level`.
  if (bits < 1 || bits > kEntryBits) return kRefused;
  // For 8 bits, P-value 32768 gives 255 * 32768 / 65535, about 127.5, before it becomes an
  // integer.
  level = static_cast<uint16_t>(truncLow32(static_cast<double>(maxLevel) * pValue * kPerPValue));
  return kLinearLevel;
}

bool DiMonoImage::queryValueRange(double& minimum, double& maximum, bool possible) const {
  if (!store_) return false;
  if (!possible) return store_->valueRange(minimum, maximum);
  // The possible range comes from the modality alone, without a look at the samples. Without a
  // modality both ends are 0, and the result is still true.
  const auto& modality = store_->modality();
  minimum = modality ? modality->absMinimum() : 0.0;
  maximum = modality ? modality->absMaximum() : 0.0;
  return true;
}

}  // namespace zolpren

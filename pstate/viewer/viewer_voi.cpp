// Choosing the VOI transform of the attached image.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "image/picture/mono_image.h"
#include "pstate/viewer/viewer_presentation_state.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr double kMaxEntries = 65536;
constexpr uint16_t kEntryBits = 16;
constexpr double kWhite = UINT16_MAX;

/// The input values of a table, as whole numbers.
struct InputRange {
  // Held as doubles so that suitsTable can turn down values that would not survive a cast, NaN
  // included. The default of 0 entries is unsuitable too, which is how gammaRangeOf reports that
  // it found nothing.
  double entries = 0;
  double first = 0;

  /// A curve needs two ends, and the descriptor has 16 bits, signed or not, for its start.
  bool suitsTable() const { return entries >= 2 && first >= INT16_MIN && first <= UINT16_MAX; }
};

// The active window decides what the curve spans. If there is none, or its width is out of bounds,
// the value range of the image does.
InputRange gammaRangeOf(const ViewerPresentationState& state) {
  double center = 0;
  double width = 0;
  if (state.currentWindowWidth(width).good() && state.currentWindowCenter(center).good() &&
      width >= 1 && width <= kMaxEntries) {
    // Center 40 and width 400 give 400 entries starting at -160. A width below 2 still ends here,
    // and its single entry is then refused by suitsTable.
    return {std::trunc(width), std::trunc(center - width / 2)};
  }
  double minimum = 0;
  double maximum = 0;
  // The range includes both ends, so the difference has to stay below the limit for the count to
  // reach it at most: 0 to 4095 makes 4096 entries.
  if (state.imageValueRange(minimum, maximum).good() && maximum - minimum < kMaxEntries) {
    return {std::trunc(maximum - minimum + 1), std::trunc(minimum)};
  }
  return {};
}

/// Empty when the curve is too steep for a double.
std::vector<uint16_t> gammaCurve(double gamma, size_t entries) {
  // Entry i is 65535 * (i / (entries - 1)) ^ (1 / gamma). Gamma 2 with three entries gives 0,
  // 46340 and 65535; gamma 1 gives a straight line. There must be at least two entries, or the
  // step would divide by zero.
  const double exponent = 1 / gamma;
  const double top = std::pow(kWhite, exponent);
  // Gamma 0.01 means an exponent of 100, and 65535 to that power overflows to infinity. The factor
  // would then be 0 and the curve useless.
  if (!std::isfinite(top)) return {};

  const double step = kWhite / static_cast<double>(entries - 1);
  const double factor = kWhite / top;
  std::vector<uint16_t> curve(entries);
  for (size_t i = 0; i < entries; ++i) {
    const double level = std::pow(static_cast<double>(i) * step, exponent) * factor;
    // The cap comes before the cast, because a double above 65535 has no defined value as
    // uint16_t.
    curve[i] = static_cast<uint16_t>(std::min(level, kWhite));
  }
  // Rounding must not keep the curve from white.
  curve.back() = UINT16_MAX;
  return curve;
}

PlainString gammaExplanation(double gamma, uint16_t entries, int32_t first) {
  // Printed in full, a huge gamma could have hundreds of digits. Cut to 15, the whole text has at
  // most 58 characters, within the 64 that a long string may hold.
  constexpr size_t kMaxNumberLength = 15;
  const PlainString number =
      FileAndTextUtil::ftoa(gamma, float_format::fixed, /*width=*/3, /*precision=*/1);
  return concat("LUT with gamma ", std::string_view(number).substr(0, kMaxNumberLength),
                ", descriptor ", entries, '/', first, '/', kEntryBits);
}

}  // namespace

// The one lookup behind all queries about the current VOI. Null means no image, or no item for
// this image and frame. The item belongs to the list, so the pointer must not be kept across a
// call that edits the list.
const SoftcopyVoiItem* ViewerPresentationState::currentSoftcopyVoi() const {
  if (!hasImage()) return nullptr;
  return softcopyVoiList_.findItemForImage(image_.sopInstanceUid, image_.currentFrame);
}

// Not the opposite of haveActiveVoiLut: without a VOI both are false.
bool ViewerPresentationState::haveActiveVoiWindow() const {
  const SoftcopyVoiItem* voi = currentSoftcopyVoi();
  return voi && !voi->usesLut();
}

bool ViewerPresentationState::haveActiveVoiLut() const {
  const SoftcopyVoiItem* voi = currentSoftcopyVoi();
  return voi && voi->usesLut();
}

std::string_view ViewerPresentationState::currentVoiDescription() const {
  const SoftcopyVoiItem* voi = currentSoftcopyVoi();
  return voi ? voi->voiDescriptionText() : std::string_view();
}

// Without a VOI the call fails and leaves `width` untouched; otherwise the item's own status is
// passed on.
StatusCondition ViewerPresentationState::currentWindowWidth(double& width) const {
  const SoftcopyVoiItem* voi = currentSoftcopyVoi();
  if (!voi) return DcmCondIllegalCall;
  return voi->windowWidthValue(width);
}

StatusCondition ViewerPresentationState::currentWindowCenter(double& center) const {
  const SoftcopyVoiItem* voi = currentSoftcopyVoi();
  if (!voi) return DcmCondIllegalCall;
  return voi->windowCenterValue(center);
}

// The index counts the windows that came with the image, not those in the presentation state. An
// index without a window gives an empty text.
std::string_view ViewerPresentationState::imageVoiWindowExplanation(size_t index) const {
  const ImageVoiWindow* window = imageVoiWindows_.itemAt(index);
  return window ? window->explanationText() : std::string_view();
}

std::string_view ViewerPresentationState::imageVoiLutExplanation(size_t index) const {
  const ImageVoiLut* lut = imageVoiLuts_.itemAt(index);
  return lut ? lut->explanationText() : std::string_view();
}

/// The item to change. It may be new and empty, and others may be deleted for it: the new VOI must
/// have been checked, and must not be borrowed from the list.
SoftcopyVoiItem& ViewerPresentationState::voiItemFor(ImageApplicability applicability) {
  // Makes the next applyDisplayTransforms install the VOI again.
  image_.voiValid = false;
  return softcopyVoiList_.itemForImage(referencedSeriesList_, image_.sopClassUid,
                                       image_.sopInstanceUid, image_.currentFrame, frameCount(),
                                       applicability);
}

StatusCondition ViewerPresentationState::selectImageVoiWindow(size_t index,
                                                              ImageApplicability applicability) {
  const ImageVoiWindow* window = imageVoiWindows_.itemAt(index);
  if (!window) return DcmCondIllegalCall;
  // The checks on scope and width are left to setVoiWindow.
  return setVoiWindow(window->center(), window->width(), window->explanationText(), applicability);
}

StatusCondition ViewerPresentationState::selectImageVoiLut(size_t index,
                                                           ImageApplicability applicability) {
  const ImageVoiLut* lut = imageVoiLuts_.itemAt(index);
  // Both checks must precede voiItemFor, which already changes the list. The table comes from the
  // image's own list, so that change cannot delete it.
  if (!lut || !canEditScope(applicability)) return DcmCondIllegalCall;
  return lut->assignToVoiItem(voiItemFor(applicability));
}

StatusCondition ViewerPresentationState::setVoiWindow(double center, double width,
                                                      std::string_view description,
                                                      ImageApplicability applicability) {
  if (!canEditScope(applicability)) return DcmCondIllegalCall;
  RETURN_IF_BAD(checkWindowWidth(width, log()));
  // The description may be a view into an item of the list, such as the text from
  // currentVoiDescription, and voiItemFor may delete that item.
  const PlainString ownDescription(description);
  return voiItemFor(applicability).assignVoiWindow(center, width, ownDescription);
}

StatusCondition ViewerPresentationState::setVoiLut(const DcmElement& descriptor,
                                                   const DcmElement& data,
                                                   const DcmElement& explanation,
                                                   ImageApplicability applicability) {
  if (!canEditScope(applicability)) return DcmCondIllegalCall;
  // The copy checks the elements and also detaches them from the list, in case the caller passed
  // those of the current VOI.
  LutElements table;
  RETURN_IF_BAD(table.assign(descriptor, data, explanation));
  return voiItemFor(applicability).assignVoiLut(table.descriptor, table.data, table.explanation);
}

// Builds a table over the current input range and hands it to setVoiLut, which checks the scope.
// The range must be read first, as the new table takes the place of the window it came from.
StatusCondition ViewerPresentationState::setGammaVoiLut(double gamma,
                                                        ImageApplicability applicability) {
  const InputRange range = gammaRangeOf(*this);
  if (!std::isfinite(gamma) || gamma <= 0 || !range.suitsTable()) return DcmCondIllegalCall;
  const std::vector<uint16_t> curve = gammaCurve(gamma, static_cast<size_t>(range.entries));
  if (curve.empty()) return DcmCondIllegalCall;

  // 65536 entries wrap to 0, which is how a descriptor states them.
  const auto entries = static_cast<uint16_t>(curve.size());
  const auto first = static_cast<int32_t>(range.first);
  // The start is stored as 16 bits, and the VR tells how to read them: -160 is written as 65376,
  // which SS turns back into -160. A start above 32767 needs US.
  DcmUShortElement descriptor(DcmTagDescriptor(tag::LUTDescriptor, first < 0 ? EVR_SS : EVR_US));
  DcmBinaryElement data(DcmTagDescriptor(tag::LUTData, EVR_OW));
  DcmLongStringElement explanation(tag::LUTExplanation);
  RETURN_IF_BAD(
      descriptor.setArrayU16(std::array{entries, static_cast<uint16_t>(first), kEntryBits}));
  RETURN_IF_BAD(data.setArrayU16(curve));
  RETURN_IF_BAD(explanation.setValueText(gammaExplanation(gamma, entries, first)));
  return setVoiLut(descriptor, data, explanation, applicability);
}

void ViewerPresentationState::deactivateVoi(ImageApplicability applicability) {
  // There is no status, so a scope that cannot be edited is passed over in silence.
  if (!canEditScope(applicability)) return;
  image_.voiValid = false;
  softcopyVoiList_.removeImageReference(referencedSeriesList_, image_.sopInstanceUid,
                                        image_.currentFrame, frameCount(), applicability);
}

// Asks for the range of possible values, where imageMinMaxPixelValue asks for the one that occurs.
// hasImage has to be tested first, because mono() needs an image.
StatusCondition ViewerPresentationState::imageValueRange(double& minimum, double& maximum) const {
  const bool known = hasImage() && mono().queryValueRange(minimum, maximum, /*possible=*/true);
  return known ? StatusNormal : DcmCondIllegalCall;
}

StatusCondition ViewerPresentationState::imageMinMaxPixelValue(double& minimum,
                                                               double& maximum) const {
  const bool known = hasImage() && mono().queryValueRange(minimum, maximum, /*possible=*/false);
  return known ? StatusNormal : DcmCondIllegalCall;
}

}  // namespace zolpren

// The print bitmap, and what a hardcopy needs beside it.

#include <algorithm>
#include <cmath>
#include <utility>

#include "image/picture/mono_image.h"
#include "image/picture/picture_handle.h"
#include "pstate/common/presentation_helpers.h"
#include "pstate/viewer/viewer_presentation_state.h"
#include "support/text/file_and_text_util.h"

namespace zolpren {
namespace {

/// Rows and Columns have 16 bits.
constexpr uint64_t kMaxSide = UINT16_MAX;

uint64_t divideRoundingUp(uint64_t dividend, uint64_t divisor) {
  return (dividend + divisor - 1) / divisor;
}

uint64_t factorToReach(uint64_t side, uint32_t minimum) {
  return side < minimum ? divideRoundingUp(minimum, side) : 1;
}

uint64_t divisorToFit(uint64_t side, uint32_t maximum) {
  return maximum != 0 ? divideRoundingUp(side, maximum) : 1;
}

/// Whether a whole factor can always bring a side between the two limits.
bool leavesRoom(uint64_t minimum, uint64_t maximum) { return maximum >= 2 * minimum; }

bool isUsable(const std::unique_ptr<DiPictureHandle>& copy) {
  return copy && copy->status() == DiStatus::Normal;
}

bool isPositiveNumber(double value) { return value > 0 && std::isfinite(value); }

/// Where an edge lies when counted from 0. An area further out misses the image just the same.
int32_t offsetOfEdge(int64_t edge) {
  constexpr auto kFarOut = static_cast<int64_t>(kMaxSide) + 1;
  return static_cast<int32_t>(std::clamp(edge - 1, -kFarOut, kFarOut));
}

StatusCondition appendSourceItem(DcmSequenceOfItems& sequence, std::string_view classUID,
                                 std::string_view instanceUID) {
  auto item = std::make_unique<DcmItem>();
  RETURN_IF_BAD(putStringElement(*item, tag::ReferencedSOPClassUID, classUID));
  RETURN_IF_BAD(putStringElement(*item, tag::ReferencedSOPInstanceUID, instanceUID));
  return sequence.appendItem(std::move(item));
}

}  // namespace

StatusCondition ViewerPresentationState::printBitmapDimensions(uint32_t& width, uint32_t& height) {
  width = 0;
  height = 0;
  if (!hasImage()) return DcmCondIllegalCall;
  applyDisplayTransforms(/*forDisplay=*/false);

  auto x = static_cast<uint64_t>(image_.area.width());
  auto y = static_cast<uint64_t>(image_.area.height());
  if (std::max(x, y) > kMaxSide) return DcmCondIllegalCall;

  const uint64_t factor =
      std::max(factorToReach(x, minPrintResolution_.x), factorToReach(y, minPrintResolution_.y));
  x *= factor;
  y *= factor;
  const uint64_t divisor =
      std::max(divisorToFit(x, maxPrintResolution_.x), divisorToFit(y, maxPrintResolution_.y));
  x = std::max<uint64_t>(x / divisor, 1);
  y = std::max<uint64_t>(y / divisor, 1);
  if (std::max(x, y) > kMaxSide || x * y * sizeof(uint16_t) > UINT32_MAX) return DcmCondIllegalCall;

  width = static_cast<uint32_t>(x);
  height = static_cast<uint32_t>(y);
  return StatusNormal;
}

StatusCondition ViewerPresentationState::printBitmapWidth(uint32_t& width) {
  uint32_t height = 0;
  return printBitmapDimensions(width, height);
}

StatusCondition ViewerPresentationState::printBitmapHeight(uint32_t& height) {
  uint32_t width = 0;
  return printBitmapDimensions(width, height);
}

uint32_t ViewerPresentationState::printBitmapByteCount() {
  Size size;
  if (printBitmapDimensions(size.x, size.y).bad()) return 0;
  return size.x * size.y * uint32_t{sizeof(uint16_t)};
}

StatusCondition ViewerPresentationState::setMinimumPrintResolution(uint32_t x, uint32_t y) {
  for (const uint32_t maximum : {maxPrintResolution_.x, maxPrintResolution_.y}) {
    if (maximum != 0 && !leavesRoom(std::max(x, y), maximum)) return DcmCondIllegalCall;
  }
  minPrintResolution_ = {x, y};
  return StatusNormal;
}

StatusCondition ViewerPresentationState::setMaximumPrintResolution(uint32_t x, uint32_t y) {
  const uint32_t minimum = std::max(minPrintResolution_.x, minPrintResolution_.y);
  if (!leavesRoom(minimum, std::min(x, y))) return DcmCondIllegalCall;
  maxPrintResolution_ = {x, y};
  return StatusNormal;
}

StatusCondition ViewerPresentationState::renderPrintBitmap(std::span<std::byte> buffer,
                                                           bool renderInverseLut) {
  Size size;
  RETURN_IF_BAD(printBitmapDimensions(size.x, size.y));
  if (buffer.size() != size_t{size.x} * size.y * sizeof(uint16_t)) return DcmCondIllegalCall;

  // An image that could not be turned must not reach the film the wrong way round.
  if (image_.appliedRotation != rotationCode() || image_.appliedFlip != isFlipped() ||
      image_.overlayState != OverlayState::upToDate) {
    return DcmCondIllegalCall;
  }

  if (presentationLut_.type() == PresentationLutType::table)
    overrideTableForPrint(renderInverseLut);
  const bool rendered = renderArea(buffer, size);
  mono().useOutputPolarity(DiPolarity::Normal);
  return rendered ? StatusNormal : DcmCondIllegalCall;
}

/// The printer applies the table, so the bitmap must not have been through it.
void ViewerPresentationState::overrideTableForPrint(bool renderInverseLut) {
  image_.presentationLutValid = false;
  if (!renderInverseLut) {
    using enum DiPresentationShape;
    mono().usePresentationShape(image_.monochrome1 ? Inverse : Identity);
    return;
  }
  if (image_.monochrome1) mono().useOutputPolarity(DiPolarity::Reverse);
  presentationLut_.applyInverseForPrint(imageHandle_.get());
}

/// The whole frame at its own size goes straight into the buffer, without any copy.
bool ViewerPresentationState::renderArea(std::span<std::byte> buffer, Size size) {
  const bool cropped = image_.area != Area{1, 1, image_.displaySize.x, image_.displaySize.y};
  const bool scaled = size.x != image_.area.width() || size.y != image_.area.height();
  if (!cropped && !scaled) return mono().renderIntoBuffer(buffer, frameIndex(), kPrintBitmapBits);

  std::unique_ptr<DiPictureHandle> copy = cropped ? makeCroppedOutput() : makeScaledFrame(size);
  if (cropped && scaled && isUsable(copy)) copy = copy->makeScaledCopy(size.x, size.y);
  return isUsable(copy) && copy->image()->renderIntoBuffer(buffer, 0, kPrintBitmapBits);
}

/// The frame is rendered before it is cut, so that what lies outside it is a P-value and goes
/// through no window.
std::unique_ptr<DiPictureHandle> ViewerPresentationState::makeCroppedOutput() {
  const auto output = imageHandle_->makeOutputCopy(frameIndex(), kPrintBitmapBits);
  if (!isUsable(output)) return nullptr;
  const Area& area = image_.area;
  return output->makeClippedCopy(offsetOfEdge(area.left), offsetOfEdge(area.top),
                                 static_cast<uint32_t>(area.width()),
                                 static_cast<uint32_t>(area.height()), shutterPresentationValue());
}

std::unique_ptr<DiPictureHandle> ViewerPresentationState::makeScaledFrame(Size size) const {
  if (frameCount() == 1) return imageHandle_->makeScaledCopy(size.x, size.y);

  const auto frame = imageHandle_->makeFrameCopy(frameIndex(), 1);
  if (!isUsable(frame)) return nullptr;
  // Added planes cover an image's first frame, and must not move to this one by the copy.
  if (frameIndex() != 0) frame->monoImage()->dropAddedOverlays();
  return frame->makeScaledCopy(size.x, size.y);
}

double ViewerPresentationState::printBitmapAspectRatio() {
  const double stored = displayedAreaPixelAspectRatio();
  if (!isPositiveNumber(stored)) return 1.0;
  const double ratio = isTurnedSideways() ? 1.0 / stored : stored;
  return isPositiveNumber(ratio) ? ratio : 1.0;
}

StatusCondition ViewerPresentationState::printBitmapTrueSizeText(PlainString& text) {
  text.clear();
  double spacingX = 0;
  double spacingY = 0;
  if (displayedAreaSizeMode() != PresentationSizeMode::trueSize ||
      displayedAreaPixelSpacing(spacingX, spacingY).bad()) {
    return DcmCondIllegalCall;
  }

  const Area area = areaInImage();
  const double millimetres = isTurnedSideways() ? static_cast<double>(area.height()) * spacingY
                                                : static_cast<double>(area.width()) * spacingX;
  if (!isPositiveNumber(millimetres)) return DcmCondIllegalCall;
  text = FileAndTextUtil::ftoa(millimetres, float_format::fixed);
  return StatusNormal;
}

StatusCondition ViewerPresentationState::putPresentationLutForPrint(DcmItem& item) const {
  PresentationLut lut = presentationLut_;
  // LIN OD has no inverted form, and goes as it is.
  if (image_.monochrome1) lut.toggleInversion().ignore();
  return lut.writeToItem(item, /*withSOPInstance=*/false);
}

StatusCondition ViewerPresentationState::putHardcopySourceReferences(DcmItem& item) {
  StatusCondition named;
  putDefaultIfEmpty(named, identity_.patientName, kUnknownPatientName);
  RETURN_IF_BAD(named);
  RETURN_IF_BAD(insertCopies(item, identity_.patientName, identity_.patientID,
                             identity_.patientBirthDate, identity_.patientSex));

  auto sources = std::make_unique<DcmSequenceOfItems>(tag::SourceImageSequence);
  if (!image_.sopClassUid.empty() && !image_.sopInstanceUid.empty()) {
    RETURN_IF_BAD(appendSourceItem(*sources, image_.sopClassUid, image_.sopInstanceUid));
  }
  RETURN_IF_BAD(appendSourceItem(*sources, sopClassUIDText(), instanceUIDText()));
  return item.insert(std::move(sources), true);
}

}  // namespace zolpren

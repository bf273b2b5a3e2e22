// The print bitmap, and what a hardcopy needs beside it.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "image/geometry/scaler.h"
#include "image/picture/mono_image.h"
#include "image/picture/picture_handle.h"
#include "pstate/common/presentation_helpers.h"
#include "pstate/viewer/viewer_presentation_state.h"
#include "support/base/buffer.h"
#include "support/util/file_and_text_util.h"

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

/// What the pixels along one side of a cropped print show: some surround, then the listed columns
/// or rows of the frame, counted from 0, then more surround.
struct CropAxis {
  /// The area begins at `firstEdge`, counted from 1, and is scaled to `printLength` pixels.
  CropAxis(int64_t firstEdge, int64_t areaLength, uint32_t printLength, uint32_t frameLength) {
    for (const uint16_t offset : nearestPositions(static_cast<size_t>(areaLength), printLength)) {
      const int64_t position = firstEdge - 1 + offset;
      if (position < 0) {
        ++before;
      } else if (position < frameLength) {
        inFrame.push_back(static_cast<uint16_t>(position));
      } else {
        ++after;
      }
    }
  }

  size_t length() const { return before + inFrame.size() + after; }

  size_t before = 0;
  std::vector<uint16_t> inFrame;
  size_t after = 0;
};

/// Cuts and scales in one pass, so that an area far larger than the print costs no memory.
void copyCropped(std::span<const uint16_t> frame, size_t frameWidth, const CropAxis& columns,
                 const CropAxis& rows, uint16_t surround, uint16_t* out) {
  out = std::fill_n(out, rows.before * columns.length(), surround);
  for (const uint16_t row : rows.inFrame) {
    const uint16_t* in = &frame[row * frameWidth];
    out = std::fill_n(out, columns.before, surround);
    for (const uint16_t column : columns.inFrame) {
      *out++ = in[column];
    }
    out = std::fill_n(out, columns.after, surround);
  }
  std::fill_n(out, rows.after * columns.length(), surround);
}

StatusCondition appendSourceItem(DcmSequenceOfItems& sequence, std::string_view classUID,
                                 std::string_view instanceUID) {
  auto item = std::make_unique<DcmItem>();
  RETURN_IF_BAD(putSopReference(*item, classUID, instanceUID));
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

  const bool rendered = overrideTableForPrint(renderInverseLut) && renderArea(buffer, size);
  mono().useOutputPolarity(DiPolarity::Normal);
  return rendered ? StatusNormal : DcmCondIllegalCall;
}

/// The printer applies a table, so the bitmap must not have been through it.
bool ViewerPresentationState::overrideTableForPrint(bool renderInverseLut) {
  if (presentationLut_.type() != PresentationLutType::table) return true;
  image_.presentationLutValid = false;
  if (!renderInverseLut) {
    using enum DiPresentationShape;
    return mono().usePresentationShape(image_.monochrome1 ? Inverse : Identity) != kRefused;
  }
  if (image_.monochrome1) mono().useOutputPolarity(DiPolarity::Reverse);
  return presentationLut_.applyInverseForPrint(imageHandle_.get());
}

/// The whole frame at its own size goes straight into the buffer, without any copy.
bool ViewerPresentationState::renderArea(std::span<std::byte> buffer, Size size) {
  const Size whole = image_.displaySize;
  if (image_.area != Area{1, 1, whole.x, whole.y}) return renderCropped(buffer, size);
  if (size.x == whole.x && size.y == whole.y) {
    return mono().renderIntoBuffer(buffer, frameIndex(), kPrintBitmapBits);
  }
  const std::unique_ptr<DiPictureHandle> scaled = makeScaledFrame(size);
  return isUsable(scaled) && scaled->image()->renderIntoBuffer(buffer, 0, kPrintBitmapBits);
}

/// The frame is rendered before it is cut, so that what lies outside it is a P-value and goes
/// through no window.
bool ViewerPresentationState::renderCropped(std::span<std::byte> buffer, Size size) {
  const Size whole = image_.displaySize;
  Buffer frame;
  if (frame.allocate<uint16_t>(size_t{whole.x} * whole.y).bad()) return false;
  if (!mono().renderIntoBuffer(frame.bytes(), frameIndex(), kPrintBitmapBits)) return false;

  uint16_t surround = 0;
  mono().pvalueToDrivingLevel(shutterPresentationValue(), surround, kPrintBitmapBits);
  const Area& area = image_.area;
  const CropAxis columns(area.left, area.width(), size.x, whole.x);
  const CropAxis rows(area.top, area.height(), size.y, whole.y);
  copyCropped(frame.as<uint16_t>(), whole.x, columns, rows, surround,
              reinterpret_cast<uint16_t*>(buffer.data()));
  return true;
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
  return item.insert(std::move(sources), /*replaceOld=*/true);
}

}  // namespace zolpren

// Rendering for a screen: the image, its preview and single overlays.

#include <utility>

#include "image/picture/mono_image.h"
#include "image/picture/picture_handle.h"
#include "pstate/viewer/viewer_presentation_state.h"

namespace zolpren {
namespace {

constexpr int kDisplayBits = 8;
// P-values span 16 bits, so reducing one to fewer bits means shifting out the low ones.
constexpr int kPValueBits = 16;

bool isOutputDepth(int bits) { return bits == kDisplayBits || bits == kPrintBitmapBits; }

StatusCondition renderInto(std::span<std::byte> buffer, DiPictureHandle& handle, uint32_t frame) {
  // An empty buffer and a failed rendering give the same status, so the caller cannot tell them
  // apart by it.
  if (buffer.empty()) return DcmCondIllegalCall;
  const bool rendered = handle.image()->renderIntoBuffer(buffer, frame, kDisplayBits);
  return rendered ? StatusNormal : DcmCondIllegalCall;
}

}  // namespace

StatusCondition ViewerPresentationState::renderDisplayImage(const uint8_t*& pixels, uint32_t& width,
                                                            uint32_t& height) {
  pixels = nullptr;
  width = 0;
  height = 0;
  if (!hasImage()) return DcmCondIllegalCall;
  // The transforms come before the size is read, because a quarter turn swaps width and height.
  applyDisplayTransforms(/*forDisplay=*/true);

  width = imageHandle_->width();
  height = imageHandle_->height();
  pixels = static_cast<const uint8_t*>(mono().renderFrame(frameIndex(), kDisplayBits));
  // The size stays filled in even when rendering fails, so the status decides whether the result
  // can be used.
  return pixels ? StatusNormal : DcmCondIllegalCall;
}

StatusCondition ViewerPresentationState::renderDisplayImageInto(std::span<std::byte> buffer) {
  if (!hasImage()) return DcmCondIllegalCall;
  applyDisplayTransforms(/*forDisplay=*/true);
  return renderInto(buffer, *imageHandle_, frameIndex());
}

StatusCondition ViewerPresentationState::renderOverlayInLayer(size_t layer, size_t index,
                                                              const void*& bitmap, uint32_t& width,
                                                              uint32_t& height, uint32_t& left,
                                                              uint32_t& top, bool& isROI,
                                                              uint16_t& foreground, int bits) {
  // Every output is reset first, so an early return leaves no values of an earlier call behind.
  bitmap = nullptr;
  width = height = left = top = 0;
  isROI = false;
  foreground = 0;
  if (!hasImage() || !isOutputDepth(bits)) return DcmCondIllegalCall;
  applyDisplayTransforms(/*forDisplay=*/true);
  const uint16_t group = overlayGroupInLayer(layer, index);
  if (group == 0) return DcmCondIllegalCall;

  const auto white = static_cast<uint16_t>(maxValueOfBits(static_cast<uint32_t>(bits)));
  // White is the default for a layer that recommends no gray. For 8 bits it is 255.
  foreground = white;
  if (uint16_t gray = 0; graphicLayerRecommendedGray(layer, gray).good()) {
    // The recommended gray is a P-value and has to pass through the display mapping to become a
    // level of the requested depth.
    mono().pvalueToDrivingLevel(gray, foreground, bits);
  }
  // Keeps the two levels apart: the background is 0 unless the foreground itself came out as 0, in
  // which case it is white.
  const uint16_t background = foreground == 0 ? white : uint16_t{0};

  DiOverlayMode mode = DiOverlayMode::Default;
  bitmap = mono().renderOverlayPlane(frameIndex(), group, left, top, width, height, mode,
                                     kAllOverlays, bits, foreground, background);
  // The mode is read only after the call, which receives the variable as an argument.
  isROI = mode == DiOverlayMode::RegionOfInterest;
  return bitmap ? StatusNormal : DcmCondIllegalCall;
}

uint16_t ViewerPresentationState::pvalueToDisplayValue(uint16_t pValue, int bits) {
  if (!isOutputDepth(bits)) return 0;
  // The display function is used only for 8 bits with an image attached. Otherwise the value is
  // scaled by a shift: for 8 bits, 0xFFFF becomes 255 and 0x8000 becomes 128.
  if (bits != kDisplayBits || !hasImage()) {
    return static_cast<uint16_t>(pValue >> (kPValueBits - bits));
  }
  applyDisplayFunction(/*forDisplay=*/true);
  uint16_t level = 0;
  mono().pvalueToDrivingLevel(pValue, level, bits);
  return level;
}

StatusCondition ViewerPresentationState::createPreview(uint32_t maxWidth, uint32_t maxHeight) {
  // Plans the size and scales at once, so a failure of the scaling is reported here and not at the
  // first use.
  return planPreview({maxWidth, maxHeight}) && preview() ? StatusNormal : DcmCondIllegalCall;
}

void ViewerPresentationState::dropPreview() {
  previewHandle_.reset();
  previewPlan_.reset();
}

/// Settles the preview's size, and leaves the scaling to `preview`: printing never needs it.
bool ViewerPresentationState::planPreview(Size limit) {
  if (!hasImage() || limit.x == 0 || limit.y == 0) return false;
  dropPreview();
  applyDisplayTransforms(/*forDisplay=*/true);

  const double ratio = printBitmapAspectRatio();
  // How many times the image exceeds the limit in each direction, with the width corrected for the
  // pixel shape. For 1024x512 in 256x256 at a ratio of 1 this gives 4 and 2.
  const double excessWidth = static_cast<double>(image_.displaySize.x) / limit.x * ratio;
  const double excessHeight = static_cast<double>(image_.displaySize.y) / limit.y;
  // The side with the greater excess is fixed at its limit and the other is left 0, for the
  // scaling to follow the aspect. The example above gives {256, 0}.
  previewPlan_ = {excessHeight > excessWidth ? Size{0, limit.y} : Size{limit.x, 0}, ratio};
  return true;
}

/// Null when there is none. A plan holds for the image as it lay then, so this is called before the
/// image is turned.
DiPictureHandle* ViewerPresentationState::preview() {
  // Taking the plan out makes it good for one attempt. Later calls return whatever previewHandle_
  // holds, which is nothing if the scaling failed.
  const std::optional<PreviewPlan> plan = std::exchange(previewPlan_, std::nullopt);
  if (!plan) return previewHandle_.get();

  const double ownRatio = mono().pixelAspectRatio();
  // The ratio is forced on the full image only for the copy, and put back before the result is
  // checked, so that a failure restores it too.
  mono().forcePixelAspectRatio(plan->aspectRatio);
  std::unique_ptr<DiPictureHandle> scaled = imageHandle_->makeScaledCopy(
      plan->size.x, plan->size.y, Interpolation::Area, /*aspect=*/true);
  mono().forcePixelAspectRatio(ownRatio);
  if (!scaled || scaled->status() != DiStatus::Normal) return nullptr;

  scaled->monoImage()->dropAddedOverlays();
  previewHandle_ = std::move(scaled);
  return previewHandle_.get();
}

StatusCondition ViewerPresentationState::previewDimensions(uint32_t& width, uint32_t& height) {
  const DiPictureHandle* small = preview();
  width = small ? small->width() : 0;
  height = small ? small->height() : 0;
  // A missing preview gives zeros for both sides and an error.
  return width != 0 && height != 0 ? StatusNormal : DcmCondIllegalCall;
}

StatusCondition ViewerPresentationState::previewImageWidth(uint32_t& width) {
  uint32_t height = 0;
  return previewDimensions(width, height);
}

StatusCondition ViewerPresentationState::previewImageHeight(uint32_t& height) {
  uint32_t width = 0;
  return previewDimensions(width, height);
}

uint32_t ViewerPresentationState::previewByteCount() {
  Size size;
  // One byte per pixel, as previews are rendered with 8 bits: 256x128 takes 32768 bytes.
  return previewDimensions(size.x, size.y).good() ? size.x * size.y : 0;
}

StatusCondition ViewerPresentationState::renderPreview(std::span<std::byte> buffer) {
  // Any pending plan is carried out before the transforms, which may turn the image the plan was
  // made for.
  DiPictureHandle* small = preview();
  if (!small) return DcmCondIllegalCall;
  applyDisplayTransforms(/*forDisplay=*/true);
  return renderInto(buffer, *small, frameIndex());
}

}  // namespace zolpren

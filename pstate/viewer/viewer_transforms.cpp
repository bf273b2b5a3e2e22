// Keeping the image engine in step with the presentation state.

#include <algorithm>

#include "image/picture/mono_image.h"
#include "image/picture/picture_handle.h"
#include "pstate/viewer/viewer_presentation_state.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

/// The display function that is used: the GSDF one.
constexpr size_t kDisplayFunctionIndex = 0;
// Both the divisor in applyRotation and the number added there to keep a turn from being negative.
constexpr int kQuarterTurns = 4;

// A table wins over a window. With no VOI, or one whose center or width cannot be read, the
// transform left from an earlier call is dropped, so the image never keeps a stale one. False
// means that the engine refused.
bool installVoi(const SoftcopyVoiItem* voi, DiMonoImage& image) {
  if (voi && voi->usesLut()) return image.useVoiTable(voi->lutData(), voi->lutDescriptor());

  double center = 0;
  double width = 0;
  if (voi && voi->windowCenterValue(center).good() && voi->windowWidthValue(width).good()) {
    return image.useVoiWindow(center, width) != kRefused;
  }
  return image.dropVoiTransform() != kRefused;
}

}  // namespace

// Adds one overlay as a plane of the image. The plane borrows the overlay's data, so the overlay
// must outlive it or dropAddedOverlays must come first. `shutterValue` counts only with
// `asShutter`.
StatusCondition activateOverlayInImage(const PresentationOverlay& overlay, DiPictureHandle& image,
                                       bool asShutter, uint16_t shutterValue) {
  int16_t left = 0;
  int16_t top = 0;
  uint16_t columns = 0;
  uint16_t rows = 0;
  RETURN_IF_BAD(overlay.overlayGeometry(left, top, columns, rows));

  DiOverlayMode mode = overlay.isROI() ? DiOverlayMode::RegionOfInterest : DiOverlayMode::Graphic;
  // The shutter role overrides the overlay's own type, even for a region of interest.
  if (asShutter) mode = DiOverlayMode::BitmapShutter;
  const uint16_t group = overlay.groupNumber();
  DiMonoImage* mono = image.monoImage();
  if (!mono || mono->addOverlayPlane(group, left, top, columns, rows, overlay.dataElement(),
                                     &overlay.labelElement(), &overlay.descriptionElement(),
                                     mode) == kRefused) {
    return DcmCondIllegalCall;
  }
  if (!asShutter) return StatusNormal;
  // The value is set by group number, so the plane must have been added before this.
  const int set = mono->overlaySet(kAddedOverlays)->setPlaneShutterValue(group, shutterValue);
  return set != kRefused ? StatusNormal : DcmCondIllegalCall;
}

// Brings the engine up to date before any rendering. VOI and presentation LUT are installed only
// when their flags were cleared. Overlays must come before rotation and flip, because a rebuild
// takes the image back to its stored orientation and relies on the last two calls to turn it
// again.
void ViewerPresentationState::applyDisplayTransforms(bool forDisplay) {
  if (!hasImage()) return;
  applyDisplayFunction(forDisplay);
  if (!image_.voiValid) applyVoi();
  if (!image_.presentationLutValid) {
    presentationLut_.applyToImage(imageHandle_.get());
    presentationLut_.applyToImage(previewHandle_.get());
    image_.presentationLutValid = true;
  }
  applyOverlays();
  placeDisplayedArea();
  applyRotation(rotationCode());
  applyFlip(isFlipped());
}

// Runs on every call and has no flag, since screen and print alternate on the same image: a print
// call passes false and so takes off the curve that the last screen call attached.
void ViewerPresentationState::applyDisplayFunction(bool forDisplay) {
  for (const DiPictureHandle* handle : {imageHandle_.get(), previewHandle_.get()}) {
    if (!handle) continue;
    if (forDisplay && displayFunctions_) {
      handle->monoImage()->attachDisplayCurve((*displayFunctions_)[kDisplayFunctionIndex]);
    } else {
      handle->monoImage()->detachDisplayCurve();
    }
  }
}

void ViewerPresentationState::applyVoi() {
  // Set before the attempt, so that a VOI which the engine refuses is logged once and not tried
  // again at each rendering. Whatever changes the VOI clears the flag.
  image_.voiValid = true;
  const SoftcopyVoiItem* voi = currentSoftcopyVoi();
  if (previewHandle_) installVoi(voi, *previewHandle_->monoImage());
  if (!installVoi(voi, mono())) log().print("warning: unable to set VOI transformation, ignoring.");
}

void ViewerPresentationState::requestOverlayPruning() {
  // A waiting rebuild must not be weakened to a prune. It leaves out inactive planes anyway, so
  // nothing is lost.
  if (image_.overlayState != OverlayState::rebuild) image_.overlayState = OverlayState::prune;
}

/// The planes go at once, because the data that they borrow may be about to be deleted.
void ViewerPresentationState::requestOverlayRebuild() {
  if (hasImage()) mono().dropAddedOverlays();
  image_.overlayState = OverlayState::rebuild;
}

void ViewerPresentationState::applyOverlays() {
  // Pruning ends in upToDate, so at most one of the two runs. A rebuild that could not turn the
  // image back stays in the rebuild state and is tried again at the next call.
  if (image_.overlayState == OverlayState::prune) pruneOverlays();
  if (image_.overlayState == OverlayState::rebuild) rebuildOverlays();

  // The P-value can be changed without a word to the viewer.
  DiOverlaySet* planes = mono().overlaySet(kAddedOverlays);
  if (planes && shutters_.useShutterBitmap) {
    planes->setPlaneShutterValue(shutters_.bitmapGroup(), shutterPresentationValue());
  }
}

void ViewerPresentationState::pruneOverlays() {
  image_.overlayState = OverlayState::upToDate;
  DiOverlaySet* planes = mono().overlaySet(kAddedOverlays);
  if (!planes) return;
  for (const uint16_t group : kOverlayGroups) {
    const bool active = overlayList_.haveOverlayGroup(group) && activationList_.isActivated(group);
    // The bitmap shutter's group is normally not activated as an overlay, yet its plane is in use
    // and has to stay.
    if (!active && group != shutters_.bitmapGroup()) planes->dropPlane(group);
  }
}

/// Overlays are placed on the image as it is stored, and are then turned together with it.
void ViewerPresentationState::rebuildOverlays() {
  if (mono().dropAddedOverlays() == kRefused) {
    log().print("warning: unable to disable external overlays, ignoring.");
  }
  // The flip is undone first because it was applied last. On failure the state stays at rebuild,
  // which also makes renderPrintBitmap refuse to print.
  if (!applyFlip(false) || !applyRotation(RotationCode::none)) return;

  for (const PresentationOverlay& overlay : overlayList_) {
    const uint16_t group = overlay.groupNumber();
    // An activated overlay is drawn as such, even if its group is the shutter's. One that is not
    // activated gets a plane only as the bitmap shutter.
    const bool asShutter = !activationList_.isActivated(group);
    if (asShutter && group != shutters_.bitmapGroup()) continue;
    if (activateOverlayInImage(overlay, *imageHandle_, asShutter, shutterPresentationValue())
            .bad()) {
      log().print(asShutter ? "warning: unable to activate bitmap shutter 0x"
                            : "warning: unable to set external overlay group 0x",
                  formatText("%x", unsigned{group}), ", ignoring.");
    }
  }
  // Reached even when single overlays failed: those are logged and left out until the next rebuild
  // is requested.
  image_.overlayState = OverlayState::upToDate;
}

// Turns the image from the rotation it has now to the one asked for, so only the difference is
// applied. False leaves `appliedRotation` as it was, and the next call tries again.
bool ViewerPresentationState::applyRotation(RotationCode rotation) {
  int turns = toUnderlying(rotation) - toUnderlying(image_.appliedRotation);
  if (turns == 0) return true;
  // The flip comes after the rotation, so a flipped image turns the other way.
  if (image_.appliedFlip) turns = -turns;
  // The difference lies between -3 and 3, and adding 4 makes it positive. From 3 quarter turns
  // back to 0 it is -3, which becomes 1; on a flipped image it is 3, and 7 % 4 leaves 3.
  const int degree = (turns + kQuarterTurns) % kQuarterTurns * kRightTurn;

  DiPictureHandle* small = preview();
  if (imageHandle_->rotateInPlace(degree) == kRefused) {
    log().print("warning: unable to rotate image by ", degree, " degrees, ignoring.");
    return false;
  }
  // The preview follows only once the image has turned, so that both keep the orientation recorded
  // below.
  if (small) small->rotateInPlace(degree);
  image_.appliedRotation = rotation;
  return true;
}

// Mirroring is its own inverse, so the same call sets the flip and takes it back.
bool ViewerPresentationState::applyFlip(bool flipped) {
  if (flipped == image_.appliedFlip) return true;

  DiPictureHandle* small = preview();
  if (imageHandle_->flipInPlace(/*horizontal=*/true, /*vertical=*/false) == kRefused) {
    log().print("warning: unable to flip image horizontally, ignoring.");
    return false;
  }
  if (small) small->flipInPlace(/*horizontal=*/true, /*vertical=*/false);
  image_.appliedFlip = flipped;
  return true;
}

// Looks at the rotation asked for, not at `appliedRotation`. Width and height trade places in
// these two cases.
bool ViewerPresentationState::isTurnedSideways() const {
  return rotationCode() == RotationCode::by90 || rotationCode() == RotationCode::by270;
}

/// The displayed area before rotation and flip, with its edges in order.
ViewerPresentationState::Area ViewerPresentationState::areaInImage() {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  if (displayedAreaBounds(left, top, right, bottom).bad()) {
    // Without a usable displayed area the whole image is shown. Edges count from 1 and belong to
    // the area.
    return {1, 1, image_.size.x, image_.size.y};
  }
  return {std::min(left, right), std::min(top, bottom), std::max(left, right),
          std::max(top, bottom)};
}

// Computes where the area lies once the image is turned and flipped, from the requested state
// alone; the pixels are not touched.
void ViewerPresentationState::placeDisplayedArea() {
  Area area = areaInImage();
  Size size = image_.size;
  for (int turn = 0; turn < toUnderlying(rotationCode()); ++turn) {
    // One quarter turn clockwise. In a 400 x 300 image the area 1,1 to 100,50 becomes 251,1 to
    // 300,100 in a 300 x 400 one. The edges stay in order because top and bottom trade roles.
    area = {size.y - area.bottom + 1, area.left, size.y - area.top + 1, area.right};
    size = {size.y, size.x};
  }
  // Uses the turned size, as the flip follows the rotation: 251 to 300 of 300 columns becomes 1 to
  // 50.
  if (isFlipped()) area = {size.x - area.right + 1, area.top, size.x - area.left + 1, area.bottom};
  image_.area = area;
  image_.displaySize = size;
}

}  // namespace zolpren

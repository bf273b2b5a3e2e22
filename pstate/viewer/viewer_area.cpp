// What is seen of the attached image: its displayed area and its shutters.

#include "pstate/viewer/viewer_presentation_state.h"

namespace zolpren {

DisplayedAreaSelection* ViewerPresentationState::currentDisplayedArea() {
  if (!hasImage()) return nullptr;
  // The search is a lambda because it runs twice: once for an existing item, and again after a
  // default was made, since the call that makes it reports only a status.
  const auto find = [this] {
    return displayedAreaSelectionList_.findForImage(image_.sopInstanceUid, image_.currentFrame);
  };
  if (DisplayedAreaSelection* area = find()) return area;

  log().print(
      "Warning: no displayed area selection item for current image found, creating default.");
  // Asking for the area can thus add an item to the state, which is why the getters built on this
  // method are not const.
  return makeDisplayedAreaForFrame(*image_.dataset, image_.currentFrame).good() ? find() : nullptr;
}

/// The item to change for that scope. It begins as a copy of the current one, which must exist.
DisplayedAreaSelection* ViewerPresentationState::areaFor(ImageApplicability applicability) {
  // The call to currentDisplayedArea matters for its side effect too: it creates the default item
  // that the scoped one starts from.
  if (!canEditScope(applicability) || !currentDisplayedArea()) return nullptr;
  return &displayedAreaSelectionList_.itemForImage(referencedSeriesList_, image_.sopClassUid,
                                                   image_.sopInstanceUid, image_.currentFrame,
                                                   frameCount(), applicability);
}

StatusCondition ViewerPresentationState::displayedAreaCorners(int32_t& topLeftX, int32_t& topLeftY,
                                                              int32_t& bottomRightX,
                                                              int32_t& bottomRightY) {
  const DisplayedAreaSelection* area = currentDisplayedArea();
  // Null here means that no image is attached or that the default could not be created. The output
  // arguments are then left alone.
  if (!area) return DcmCondIllegalCall;
  area->getDisplayedArea(topLeftX, topLeftY, bottomRightX, bottomRightY);
  return StatusNormal;
}

StatusCondition ViewerPresentationState::displayedAreaBounds(int32_t& left, int32_t& top,
                                                             int32_t& right, int32_t& bottom) {
  const DisplayedAreaSelection* area = currentDisplayedArea();
  if (!area) return DcmCondIllegalCall;
  // Works on a copy, so that the turning and flipping done for the answer do not reach the stored
  // item. displayedAreaCorners gives the corners as they are stored.
  DisplayedAreaSelection upright = *area;
  upright.applyTransform(rotationCode(), isFlipped());
  upright.getDisplayedArea(left, top, right, bottom);
  return StatusNormal;
}

StatusCondition ViewerPresentationState::setStandardDisplayedArea(
    PresentationSizeMode mode, int32_t topLeftX, int32_t topLeftY, int32_t bottomRightX,
    int32_t bottomRightY, double magnification, ImageApplicability applicability) {
  // The corners are stored as given, without regard to rotation or flip. The item may be new,
  // split off for the scope by areaFor.
  DisplayedAreaSelection* area = areaFor(applicability);
  if (!area) return DcmCondIllegalCall;
  return area->setDisplayedArea(mode, topLeftX, topLeftY, bottomRightX, bottomRightY,
                                magnification);
}

StatusCondition ViewerPresentationState::setDisplayedArea(PresentationSizeMode mode, int32_t left,
                                                          int32_t top, int32_t right,
                                                          int32_t bottom, double magnification,
                                                          ImageApplicability applicability) {
  DisplayedAreaSelection* area = areaFor(applicability);
  if (!area) return DcmCondIllegalCall;
  RETURN_IF_BAD(area->setDisplayedArea(mode, left, top, right, bottom, magnification));
  area->applyTransform(rotationCode(), isFlipped());
  return StatusNormal;
}

PresentationSizeMode ViewerPresentationState::displayedAreaSizeMode() {
  const DisplayedAreaSelection* area = currentDisplayedArea();
  // Without an area the answer is scaleToFit, which a caller cannot tell from a stored scaleToFit.
  return area ? area->getPresentationSizeMode() : PresentationSizeMode::scaleToFit;
}

StatusCondition ViewerPresentationState::displayedAreaMagnification(double& magnification) {
  const DisplayedAreaSelection* area = currentDisplayedArea();
  if (!area) return DcmCondIllegalCall;
  return area->getPresentationPixelMagnificationRatio(magnification);
}

bool ViewerPresentationState::hasDisplayedAreaPixelSpacing() {
  const DisplayedAreaSelection* area = currentDisplayedArea();
  // False covers both an area without a spacing and no area at all.
  return area && area->hasPresentationPixelSpacing();
}

StatusCondition ViewerPresentationState::displayedAreaPixelSpacing(double& x, double& y) {
  const DisplayedAreaSelection* area = currentDisplayedArea();
  if (!area) return DcmCondIllegalCall;
  return area->getPresentationPixelSpacing(x, y);
}

double ViewerPresentationState::displayedAreaPixelAspectRatio() {
  const DisplayedAreaSelection* area = currentDisplayedArea();
  // The fallback of 1.0 means square pixels.
  return area ? area->getPresentationPixelAspectRatio() : 1.0;
}

void ViewerPresentationState::removeShutter(ShutterKind kind) {
  // Asked before the flag is cleared, because afterwards hasShutter would no longer report the
  // shutter. Only the bitmap kind draws on an overlay, so the others need no pruning.
  if (kind == ShutterKind::bitmap && hasShutter(kind)) requestOverlayPruning();
  // Only the use is switched off. The attributes that describe the shutter keep their values.
  shutters_.setUse(kind, false);
}

/// A shutter without a P-value is black.
StatusCondition ViewerPresentationState::fillShutterValue() {
  // A value that is already set is kept, so changing the shape does not change the shade.
  if (!shutters_.shutterPresentationValue.isEmpty()) return StatusNormal;
  return assignShutterPresentationValue(0);
}

StatusCondition ViewerPresentationState::useGeometricShutter(ShutterKind kind) {
  // The value comes first, so that a failure returns before the shutter is switched on.
  RETURN_IF_BAD(fillShutterValue());
  shutters_.setUse(kind, true);
  // Rectangular, circular and polygonal shutters may be in use together, but none of them
  // alongside a bitmap shutter.
  removeShutter(ShutterKind::bitmap);
  return StatusNormal;
}

StatusCondition ViewerPresentationState::setRectangularShutter(int32_t left, int32_t right,
                                                               int32_t upper, int32_t lower) {
  // All four edges are written before the shutter is put to use. An error on the way returns at
  // once and keeps the edges written so far.
  RETURN_IF_BAD(shutters_.shutterLeftVerticalEdge.setValueText(concat(left)));
  RETURN_IF_BAD(shutters_.shutterRightVerticalEdge.setValueText(concat(right)));
  RETURN_IF_BAD(shutters_.shutterUpperHorizontalEdge.setValueText(concat(upper)));
  RETURN_IF_BAD(shutters_.shutterLowerHorizontalEdge.setValueText(concat(lower)));
  return useGeometricShutter(ShutterKind::rectangular);
}

StatusCondition ViewerPresentationState::setCircularShutter(int32_t centerX, int32_t centerY,
                                                            int32_t radius) {
  // The row precedes the column, as DICOM orders this attribute: a center of x=100, y=50 is stored
  // as 50\100.
  RETURN_IF_BAD(shutters_.centerOfCircularShutter.setValueText(concat(centerY, '\\', centerX)));
  RETURN_IF_BAD(shutters_.radiusOfCircularShutter.setValueText(concat(radius)));
  return useGeometricShutter(ShutterKind::circular);
}

StatusCondition ViewerPresentationState::addPolygonalShutterVertex(int32_t x, int32_t y) {
  DcmElement& vertices = shutters_.verticesOfThePolygonalShutter;
  // A polygon must already have its first vertex. This method only extends the list.
  if (vertices.isEmpty()) return DcmCondIllegalCall;
  // The vertex is appended as row and then column. With 10\10 stored, adding x=200, y=10 gives
  // 10\10\10\200.
  RETURN_IF_BAD(vertices.setValueText(concat(vertices.text(), '\\', y, '\\', x)));

  int32_t firstX = 0;
  int32_t firstY = 0;
  RETURN_IF_BAD(polygonVertex(0, firstX, firstY));
  // The shutter comes into use only when the outline closes, that is, when the new vertex equals
  // the first. After (10,10), (200,10) and (200,150), a further (10,10) does so; until then the
  // vertices are merely stored.
  if (x != firstX || y != firstY) return StatusNormal;
  return useGeometricShutter(ShutterKind::polygonal);
}

bool ViewerPresentationState::isOverlaySuitableAsShutter(size_t index) const {
  const PresentationOverlay* overlay = overlayList_.overlayAt(index);
  // The overlay is judged against the size of the attached image, so the answer can change with
  // the image.
  return hasImage() && overlay && overlay->isSuitableAsShutter(image_.size.x, image_.size.y);
}

StatusCondition ViewerPresentationState::useOverlayAsBitmapShutter(size_t index) {
  const uint16_t group = stateOverlayGroup(index);
  // An overlay serves either as a shutter or as a graphic on a layer, not both.
  // activateStateOverlay refuses the reverse case.
  if (!isOverlaySuitableAsShutter(index) || activationList_.isActivated(group)) {
    return DcmCondIllegalCall;
  }
  RETURN_IF_BAD(assignOnlyValue(shutters_.shutterOverlayGroup, group));
  RETURN_IF_BAD(fillShutterValue());

  using enum ShutterKind;
  // Sets all four flags, so that any geometric shutter in use gives way to the bitmap.
  for (const ShutterKind kind : {rectangular, circular, polygonal, bitmap}) {
    shutters_.setUse(kind, kind == bitmap);
  }
  requestOverlayRebuild();
  return StatusNormal;
}

}  // namespace zolpren

// The texts, graphics and curves on the layers of the attached image.

#include "pstate/viewer/viewer_presentation_state.h"

namespace zolpren {

StatusCondition ViewerPresentationState::removeGraphicLayer(size_t layer) {
  // A copy of the name, because the lists below are keyed by name while the layer itself is
  // removed by index at the end.
  const PlainString name(graphicLayerName(layer));
  // An empty name stands for an index without a layer, so nothing has been touched yet when this
  // returns.
  if (name.empty()) return DcmCondIllegalCall;
  // Activations and annotations refer to the layer by its name. They go first, so that none is
  // left pointing to a layer that no longer exists.
  activationList_.removeLayer(name);
  requestOverlayPruning();
  graphicAnnotationList_.removeLayer(name);
  return graphicLayerList_.removeLayer(layer);
}

size_t ViewerPresentationState::textObjectCount(size_t layer) const {
  // Text objects are looked up for the attached image's instance UID and current frame, so without
  // an image there is nothing to count.
  if (!hasImage()) return 0;
  return graphicAnnotationList_.countTextObjects(graphicLayerName(layer), image_.sopInstanceUid,
                                                 image_.currentFrame);
}

// The index counts only the objects on this layer that apply to the current image and frame, as
// textObjectCount does. It can therefore mean another object once the frame changes.
TextObjectItem* ViewerPresentationState::textObject(size_t layer, size_t index) {
  if (!hasImage()) return nullptr;
  return graphicAnnotationList_.textObjectAt(graphicLayerName(layer), image_.sopInstanceUid,
                                             image_.currentFrame, index);
}

TextObjectItem* ViewerPresentationState::addTextObject(size_t layer,
                                                       ImageApplicability applicability) {
  if (!hasImage()) return nullptr;
  // Adding takes the SOP class UID as well as the instance UID, which looking up and removing do
  // without. The applicability sets how widely the new text applies.
  return graphicAnnotationList_.addTextObject(graphicLayerName(layer), image_.sopClassUid,
                                              image_.sopInstanceUid, image_.currentFrame,
                                              applicability);
}

StatusCondition ViewerPresentationState::removeTextObject(size_t layer, size_t index) {
  if (!hasImage()) return DcmCondIllegalCall;
  return graphicAnnotationList_.removeTextObject(graphicLayerName(layer), image_.sopInstanceUid,
                                                 image_.currentFrame, index);
}

StatusCondition ViewerPresentationState::moveTextObject(size_t layer, size_t index, size_t newLayer,
                                                        ImageApplicability applicability) {
  if (!hasImage()) return DcmCondIllegalCall;
  // Moving to the same layer succeeds at once, without checking that the index exists.
  if (layer == newLayer) return StatusNormal;
  return graphicAnnotationList_.moveTextObject(graphicLayerName(layer), image_.sopClassUid,
                                               image_.sopInstanceUid, image_.currentFrame, index,
                                               applicability, graphicLayerName(newLayer));
}

size_t ViewerPresentationState::graphicObjectCount(size_t layer) const {
  if (!hasImage()) return 0;
  return graphicAnnotationList_.countGraphicObjects(graphicLayerName(layer), image_.sopInstanceUid,
                                                    image_.currentFrame);
}

// Works as textObject does, but graphic objects are counted apart from texts, so the same index
// names different things in the two.
GraphicObjectItem* ViewerPresentationState::graphicObject(size_t layer, size_t index) {
  if (!hasImage()) return nullptr;
  return graphicAnnotationList_.graphicObjectAt(graphicLayerName(layer), image_.sopInstanceUid,
                                                image_.currentFrame, index);
}

GraphicObjectItem* ViewerPresentationState::addGraphicObject(size_t layer,
                                                             ImageApplicability applicability) {
  if (!hasImage()) return nullptr;
  return graphicAnnotationList_.addGraphicObject(graphicLayerName(layer), image_.sopClassUid,
                                                 image_.sopInstanceUid, image_.currentFrame,
                                                 applicability);
}

StatusCondition ViewerPresentationState::removeGraphicObject(size_t layer, size_t index) {
  if (!hasImage()) return DcmCondIllegalCall;
  return graphicAnnotationList_.removeGraphicObject(graphicLayerName(layer), image_.sopInstanceUid,
                                                    image_.currentFrame, index);
}

StatusCondition ViewerPresentationState::moveGraphicObject(size_t layer, size_t index,
                                                           size_t newLayer,
                                                           ImageApplicability applicability) {
  if (!hasImage()) return DcmCondIllegalCall;
  // As for texts, an unchanged layer is a success that leaves the applicability unused.
  if (layer == newLayer) return StatusNormal;
  return graphicAnnotationList_.moveGraphicObject(graphicLayerName(layer), image_.sopClassUid,
                                                  image_.sopInstanceUid, image_.currentFrame, index,
                                                  applicability, graphicLayerName(newLayer));
}

const ImageCurve* ViewerPresentationState::curveInLayer(size_t layer, size_t index) const {
  // The activation list holds overlays and curves together, and the flag picks the curves. The
  // group found there is then looked up among the image's curves, which gives null when none has
  // it.
  return imageCurves_.findCurveGroup(
      activationList_.activationGroupAt(graphicLayerName(layer), index, /*curves=*/true));
}

StatusCondition ViewerPresentationState::activateCurve(size_t layer, size_t curveIndex) {
  // This index counts the curves of the image, whereas the one in curveInLayer counts the
  // activations within a layer.
  const ImageCurve* curve = imageCurve(curveIndex);
  if (!curve) return DcmCondIllegalCall;
  // What is recorded is the group, not the index: a curve with offset 2 is activated as group 5002
  // (hexadecimal). Unlike activateOverlay, no check for an existing activation comes first.
  return activationList_.assignActivation(curve->groupNumber(), graphicLayerName(layer));
}

}  // namespace zolpren

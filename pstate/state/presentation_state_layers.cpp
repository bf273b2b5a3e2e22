// The graphic layers of a presentation state, and the curves and overlays on them.

#include "pstate/state/presentation_state.h"

namespace zolpren {
namespace {

// Names for the bool by which the activation list tells curves from overlays. They keep the calls
// below readable, where a bare true or false would be easy to mix up.
constexpr bool kCurves = true;
constexpr bool kOverlays = false;

}  // namespace

// Callers address layers by index, but activations and annotations refer to them by name. The
// methods below therefore turn an index into a name before they ask the other lists. An index is
// tied to the present list: writeToItem() drops unused layers, after which the same index may
// stand for another layer.
size_t PresentationStateObject::graphicLayerCount() const { return graphicLayerList_.layerCount(); }

std::string_view PresentationStateObject::graphicLayerName(size_t layer) const {
  return graphicLayerList_.layerName(layer);
}

int32_t PresentationStateObject::graphicLayerIndex(std::string_view name) const {
  return graphicLayerList_.indexOfLayer(name);
}

std::string_view PresentationStateObject::graphicLayerDescription(size_t layer) const {
  return graphicLayerList_.layerDescription(layer);
}

StatusCondition PresentationStateObject::assignGraphicLayerDescription(
    size_t layer, std::string_view description) {
  return graphicLayerList_.assignLayerDescription(layer, description);
}

bool PresentationStateObject::graphicLayerHasRecommendedDisplayValue(size_t layer) const {
  return graphicLayerList_.hasRecommendedDisplayValue(layer);
}

StatusCondition PresentationStateObject::graphicLayerRecommendedGray(size_t layer,
                                                                     uint16_t& gray) const {
  return graphicLayerList_.recommendedGray(layer, gray);
}

StatusCondition PresentationStateObject::graphicLayerRecommendedRGB(size_t layer, uint16_t& red,
                                                                    uint16_t& green,
                                                                    uint16_t& blue) const {
  return graphicLayerList_.recommendedRGB(layer, red, green, blue);
}

StatusCondition PresentationStateObject::assignGraphicLayerRecommendedGray(size_t layer,
                                                                           uint16_t gray) {
  return graphicLayerList_.assignRecommendedGray(layer, gray);
}

StatusCondition PresentationStateObject::assignGraphicLayerRecommendedRGB(size_t layer,
                                                                          uint16_t red,
                                                                          uint16_t green,
                                                                          uint16_t blue) {
  return graphicLayerList_.assignRecommendedRGB(layer, red, green, blue);
}

void PresentationStateObject::removeGraphicLayerRecommendedDisplayValue(size_t layer, bool rgb,
                                                                        bool gray) {
  graphicLayerList_.removeRecommendedDisplayValue(layer, rgb, gray);
}

StatusCondition PresentationStateObject::appendGraphicLayer(std::string_view name,
                                                            std::string_view description) {
  return graphicLayerList_.appendLayer(name, description);
}

void PresentationStateObject::renumberGraphicLayers() { graphicLayerList_.renumberLayers(); }

StatusCondition PresentationStateObject::moveGraphicLayerToFront(size_t layer) {
  return graphicLayerList_.moveToFront(layer);
}

StatusCondition PresentationStateObject::moveGraphicLayerToBack(size_t layer) {
  return graphicLayerList_.moveToBack(layer);
}

StatusCondition PresentationStateObject::exchangeGraphicLayers(size_t first, size_t second) {
  return graphicLayerList_.exchangeLayers(first, second);
}

// The name is the link between a layer and what lies on it, so three lists have to change
// together. The layer list goes first because it can refuse the name; in that case the other two
// have not been touched.
StatusCondition PresentationStateObject::renameGraphicLayer(size_t layer, std::string_view name) {
  // A copy, not a view, since the renaming below replaces the text a view would point to.
  const PlainString oldName = graphicLayerName(layer);
  RETURN_IF_BAD(graphicLayerList_.renameLayer(layer, name));
  // Read back from the list instead of using the argument, so that activations and annotations get
  // exactly the name the layer now has.
  const PlainString newName = graphicLayerName(layer);
  // Without this step and the next, curves, overlays and annotations would still point to the old
  // name, and dropUnusedLayers() could take the renamed layer for an unused one.
  activationList_.renameLayer(oldName, newName);
  graphicAnnotationList_.renameLayer(oldName, newName);
  return StatusNormal;
}

// Empty annotations must go first. A layer that only such an annotation refers to is then found
// unused in the same pass; the other way round it would stay until the next call.
void PresentationStateObject::dropUnusedLayers() {
  graphicAnnotationList_.dropEmptyAnnotations();
  graphicLayerList_.dropUnusedLayers(activationList_, graphicAnnotationList_);
}

size_t PresentationStateObject::curveCountInLayer(size_t layer) const {
  return activationList_.countActivations(graphicLayerName(layer), kCurves);
}

size_t PresentationStateObject::overlayCountInLayer(size_t layer) const {
  return activationList_.countActivations(graphicLayerName(layer), kOverlays);
}

// The index counts the overlays activated on this layer, not those stored in the state, which
// stateOverlayGroup() counts. A group of 0 is what the methods below take to mean that there is no
// such activation.
uint16_t PresentationStateObject::overlayGroupInLayer(size_t layer, size_t index) const {
  return activationList_.activationGroupAt(graphicLayerName(layer), index, kOverlays);
}

StatusCondition PresentationStateObject::removeCurveFromLayer(size_t layer, size_t index) {
  const uint16_t group = activationList_.activationGroupAt(graphicLayerName(layer), index, kCurves);
  // No activation at this index, so there is nothing to remove. The removal itself goes by group
  // number and does not need the layer.
  if (group == 0) return DcmCondIllegalCall;
  activationList_.removeActivation(group);
  return StatusNormal;
}

// Shared by curves and overlays, which differ only in the flag. Source and target are both looked
// up before anything is removed, so a wrong index or an unknown target layer leaves the activation
// where it is.
StatusCondition PresentationStateObject::moveActivation(size_t layer, size_t index, size_t newLayer,
                                                        bool curve) {
  const uint16_t group = activationList_.activationGroupAt(graphicLayerName(layer), index, curve);
  // A view is enough here: between this line and its last use only the activation list changes,
  // not the layer list that holds the name.
  const std::string_view target = graphicLayerName(newLayer);
  if (group == 0 || target.empty()) return DcmCondIllegalCall;
  activationList_.removeActivation(group);
  // The group is taken off its old layer first, so it does not end up on two layers.
  return activationList_.assignActivation(group, target);
}

StatusCondition PresentationStateObject::moveCurveToLayer(size_t layer, size_t index,
                                                          size_t newLayer) {
  return moveActivation(layer, index, newLayer, kCurves);
}

StatusCondition PresentationStateObject::moveOverlayToLayer(size_t layer, size_t index,
                                                            size_t newLayer) {
  return moveActivation(layer, index, newLayer, kOverlays);
}

// Here the index runs over the overlays stored in the state, whether or not they are activated on
// a layer. An index past the end gives 0, which cannot be an overlay group; the methods below
// build on that.
uint16_t PresentationStateObject::stateOverlayGroup(size_t index) const {
  const PresentationOverlay* overlay = overlayList_.overlayAt(index);
  return overlay ? overlay->groupNumber() : 0;
}

// The text is empty both for an index past the end and for an overlay without a label.
// stateOverlayGroup() tells the two apart.
std::string_view PresentationStateObject::stateOverlayLabel(size_t index) const {
  const PresentationOverlay* overlay = overlayList_.overlayAt(index);
  return overlay ? overlay->overlayLabelText() : std::string_view();
}

std::string_view PresentationStateObject::stateOverlayDescription(size_t index) const {
  const PresentationOverlay* overlay = overlayList_.overlayAt(index);
  return overlay ? overlay->overlayDescriptionText() : std::string_view();
}

// The pointer is tested first, so an index past the end counts as no ROI.
bool PresentationStateObject::stateOverlayIsROI(size_t index) const {
  const PresentationOverlay* overlay = overlayList_.overlayAt(index);
  return overlay && overlay->isROI();
}

// Goes from index to group, from group to the name of the layer it is activated on, and from that
// name to the index of the layer. An overlay that is not activated ends in a lookup of whatever
// name the activation list gives for it.
int32_t PresentationStateObject::stateOverlayLayerIndex(size_t index) const {
  return graphicLayerIndex(activationList_.activationLayerOf(stateOverlayGroup(index)));
}

bool PresentationStateObject::stateOverlayIsBitmapShutter(size_t index) const {
  const uint16_t group = stateOverlayGroup(index);
  // The test for 0 keeps an index past the end from matching a shutter whose group is 0 too.
  return group != 0 && group == shutters_.bitmapGroup();
}

}  // namespace zolpren

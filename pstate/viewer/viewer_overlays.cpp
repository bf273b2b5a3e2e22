// The overlays of the attached image and of the state, and their activation.

#include <algorithm>
#include <vector>

#include "image/picture/mono_image.h"
#include "pstate/viewer/viewer_presentation_state.h"

namespace zolpren {
namespace {

/// What a viewer shows of an overlay, wherever it is stored. The texts are borrowed.
struct OverlayTraits {
  // Both texts point into the overlay they came from, so they must not be kept beyond a change to
  // it.
  std::string_view label;
  std::string_view description;
  bool isROI = false;
};

/// The state's overlay of that group, else the image's, else nothing.
OverlayTraits traitsOf(uint16_t group, const PresentationOverlayList& stateOverlays,
                       const DiOverlaySet* imagePlanes) {
  // The state comes first because its overlay hides an image plane of the same group.
  if (const PresentationOverlay* overlay = stateOverlays.findOverlayGroup(group)) {
    return {overlay->overlayLabelText(), overlay->overlayDescriptionText(), overlay->isROI()};
  }
  // The engine would take any other number for an index.
  if (!imagePlanes || !isOneOf(kOverlayGroups, group)) return {};
  // A plane may lack a label or description, in which case the text is empty.
  return {textOrEmpty(imagePlanes->planeLabel(group)),
          textOrEmpty(imagePlanes->planeDescription(group)),
          imagePlanes->planeMode(group) == DiOverlayMode::RegionOfInterest};
}

/// The groups of the image's planes that the state does not hide.
std::vector<uint16_t> visibleGroups(const PresentationOverlayList& stateOverlays,
                                    const DiOverlaySet* imagePlanes) {
  std::vector<uint16_t> groups;
  if (!imagePlanes) return groups;
  imagePlanes->forEachPlane([&](const DiOverlayBitplane& plane) {
    // With planes 6000 and 6002 in the image and 6002 also in the state, only 6000 remains, and it
    // has index 0.
    if (!stateOverlays.haveOverlayGroup(plane.group())) groups.push_back(plane.group());
  });
  return groups;
}

}  // namespace

const DiOverlaySet* ViewerPresentationState::imagePlanes() const {
  // Null without an image, which traitsOf and visibleGroups both take as no planes.
  return hasImage() ? mono().overlaySet(kDatasetOverlays) : nullptr;
}

std::string_view ViewerPresentationState::overlayInLayerLabel(size_t layer, size_t index) const {
  // The layer's activation gives the group, and the group gives the traits. A group found in
  // neither place yields an empty text.
  return traitsOf(overlayGroupInLayer(layer, index), overlayList_, imagePlanes()).label;
}

std::string_view ViewerPresentationState::overlayInLayerDescription(size_t layer,
                                                                    size_t index) const {
  return traitsOf(overlayGroupInLayer(layer, index), overlayList_, imagePlanes()).description;
}

bool ViewerPresentationState::overlayInLayerIsROI(size_t layer, size_t index) const {
  return traitsOf(overlayGroupInLayer(layer, index), overlayList_, imagePlanes()).isROI;
}

size_t ViewerPresentationState::imageOverlayCount() const {
  // The list is built anew on each call. Indexes shift as soon as the state gains or loses an
  // overlay in one of the image's groups, so they should not be kept across such changes.
  return visibleGroups(overlayList_, imagePlanes()).size();
}

uint16_t ViewerPresentationState::imageOverlayGroup(size_t index) const {
  const std::vector<uint16_t> groups = visibleGroups(overlayList_, imagePlanes());
  // Past the end the result is 0, which is no overlay group.
  return index < groups.size() ? groups[index] : uint16_t{0};
}

std::string_view ViewerPresentationState::imageOverlayLabel(size_t index) const {
  return traitsOf(imageOverlayGroup(index), overlayList_, imagePlanes()).label;
}

std::string_view ViewerPresentationState::imageOverlayDescription(size_t index) const {
  return traitsOf(imageOverlayGroup(index), overlayList_, imagePlanes()).description;
}

bool ViewerPresentationState::imageOverlayIsROI(size_t index) const {
  return traitsOf(imageOverlayGroup(index), overlayList_, imagePlanes()).isROI;
}

int32_t ViewerPresentationState::imageOverlayLayerIndex(size_t index) const {
  // Goes from index to group, from group to the name of its activation layer, and from that name
  // to the layer's index.
  return graphicLayerIndex(activationList_.activationLayerOf(imageOverlayGroup(index)));
}

StatusCondition ViewerPresentationState::activateOverlay(size_t layer, uint16_t group) {
  // A group can be active on one layer only. To move it, deactivate it first.
  if (activationList_.isActivated(group)) return DcmCondIllegalCall;
  return activationList_.assignActivation(group, graphicLayerName(layer));
}

StatusCondition ViewerPresentationState::activateImageOverlay(size_t layer, size_t index) {
  RETURN_IF_BAD(activateOverlay(layer, imageOverlayGroup(index)));
  requestOverlayPruning();
  return StatusNormal;
}

StatusCondition ViewerPresentationState::activateStateOverlay(size_t layer, size_t index) {
  // The overlay that forms the bitmap shutter cannot also be drawn on a layer.
  if (stateOverlayIsBitmapShutter(index)) return DcmCondIllegalCall;
  RETURN_IF_BAD(activateOverlay(layer, stateOverlayGroup(index)));
  // A state overlay asks for a rebuild, where an image overlay is content with pruning.
  requestOverlayRebuild();
  return StatusNormal;
}

StatusCondition ViewerPresentationState::deactivateOverlay(size_t layer, size_t index) {
  // The index counts within the layer, but the activation is removed by group.
  const uint16_t group = overlayGroupInLayer(layer, index);
  if (group == 0) return DcmCondIllegalCall;
  activationList_.removeActivation(group);
  requestOverlayPruning();
  return StatusNormal;
}

StatusCondition ViewerPresentationState::removeStateOverlay(size_t index) {
  // The group is fetched first, because the index no longer leads to this overlay once it is
  // removed.
  const uint16_t group = stateOverlayGroup(index);
  if (group == 0) return DcmCondIllegalCall;
  // The shutter is given up while its overlay still exists, so that it does not go on naming a
  // group that is gone.
  if (stateOverlayIsBitmapShutter(index)) removeShutter(ShutterKind::bitmap);
  activationList_.removeActivation(group);
  requestOverlayRebuild();
  return overlayList_.removeOverlay(index);
}

StatusCondition ViewerPresentationState::changeStateOverlayGroup(size_t index, uint16_t newGroup) {
  const uint16_t group = stateOverlayGroup(index);
  if (group == 0) return DcmCondIllegalCall;
  if (newGroup == 0) newGroup = findFreeOverlayGroup(group);
  // An unchanged group ends here as a success, before any rebuild is requested.
  if (newGroup == group) return StatusNormal;

  // Asked before the change, while the overlay still has the group that the shutter refers to.
  const bool isShutter = stateOverlayIsBitmapShutter(index);
  RETURN_IF_BAD(overlayList_.changeOverlayGroup(index, newGroup));
  requestOverlayRebuild();
  // The shutter finds its overlay by group, so its reference must follow the new number.
  if (isShutter) RETURN_IF_BAD(assignOnlyValue(shutters_.shutterOverlayGroup, newGroup));

  // The name is copied before the activation that supplied it is removed. An empty name means that
  // the overlay was not active, and nothing has to move.
  const PlainString layer(activationList_.activationLayerOf(group));
  if (layer.empty()) return StatusNormal;
  activationList_.removeActivation(group);
  return activationList_.assignActivation(newGroup, layer);
}

StatusCondition ViewerPresentationState::addImageOverlayToState(const DcmItem& image,
                                                                uint16_t groupInImage,
                                                                uint16_t newGroup) {
  if (newGroup == 0) newGroup = findFreeOverlayGroup();
  RETURN_IF_BAD(overlayList_.addOverlayFromImage(image, groupInImage, newGroup));
  // If the group is already active, it was showing the image's plane, which the new overlay now
  // hides. In an inactive group nothing visible changes.
  if (activationList_.isActivated(newGroup)) requestOverlayRebuild();
  return StatusNormal;
}

uint16_t ViewerPresentationState::findFreeOverlayGroup(uint16_t currentGroup) const {
  // An overlay that the state already holds may stay where it is.
  if (overlayList_.haveOverlayGroup(currentGroup)) return currentGroup;

  const std::vector<uint16_t> ofImage = visibleGroups(overlayList_, imagePlanes());
  for (const uint16_t group : kOverlayGroups) {
    // A group is free only if neither side uses it: with the image on 6000 and the state on 6002,
    // neither of these is returned here.
    const bool inImage = std::find(ofImage.begin(), ofImage.end(), group) != ofImage.end();
    if (!inImage && !overlayList_.haveOverlayGroup(group)) return group;
  }
  // With every group taken, the first visible image plane gives up its group and will be hidden by
  // the state's overlay. The result is 0 when no such plane is left.
  return ofImage.empty() ? uint16_t{0} : ofImage.front();
}

}  // namespace zolpren

/*
 * Records on which graphic layer each overlay or curve group is shown. The activations are
 * separate elements of the data set, told apart by group number, so reading scans the possible
 * groups instead of walking a sequence. Entries can also be derived from an image, which adds the
 * matching layers to the `GraphicLayerList`. Whether an entry is a curve is not stored but follows
 * from its group.
 */
#include "pstate/graphics/activation_layer.h"

#include <algorithm>
#include <span>

#include "pstate/common/attribute_checker.h"
#include "pstate/graphics/graphic_layer.h"
#include "pstate/graphics/presentation_overlay.h"

namespace zolpren {
namespace {

/// OverlayData is not among them, because a plane may be embedded in the pixel data.
constexpr DcmTagId kOverlayAttributes[] = {tag::OverlayRows,          tag::OverlayColumns,
                                           tag::OverlayType,          tag::OverlayOrigin,
                                           tag::OverlayBitsAllocated, tag::OverlayBitPosition};
constexpr DcmTagId kCurveAttributes[] = {tag::CurveDimensions, tag::NumberOfPoints, tag::TypeOfData,
                                         tag::DataValueRepresentation, tag::CurveData};

// Moves each tag into `group` before looking, so for 0x6002 it asks for OverlayRows in 0x6002.
// Presence is enough; values are not looked at.
bool holdsAll(const DcmItem& image, std::span<const DcmTagId> ids, uint16_t group) {
  return std::ranges::all_of(ids,
                             [&](DcmTagId id) { return image.containsTag(id.inGroup(group)); });
}

// A curve with three dimensions, or one whose type or dimensions cannot be read, is passed over
// without an error.
bool holdsDrawableCurve(const DcmItem& image, uint16_t group) {
  if (!holdsAll(image, kCurveAttributes, group)) return false;
  DcmCodeStringElement type(tag::TypeOfData);
  DcmUShortElement dimensions(tag::CurveDimensions);
  if (readAttribute(image, type, group).bad()) return false;
  if (readAttribute(image, dimensions, group).bad()) return false;
  return (type.valueString() == "POLY" || type.valueString() == "ROI") &&
         u16OrZero(dimensions) == 2;
}

/// How the default layers of overlays, or of curves, are called.
struct LayerWords {
  const char* name;
  const char* singular;
  const char* plural;
};

constexpr LayerWords kOverlayWords{"OVERLAY", "Overlay", "Overlays"};
constexpr LayerWords kCurveWords{"CURVE", "Curve", "Curves"};

struct DefaultLayer {
  PlainString name;
  int32_t order;
  PlainString description;
  // Tells whether the layer still has to be added to the layer list, since several objects may
  // share one.
  bool isNew;
};

/// The layer for the `number`th overlay or curve, which is the `overall`th of both kinds.
DefaultLayer defaultLayer(GraphicLayeringMode layering, const LayerWords& words, int32_t number,
                          int32_t overall) {
  // After three overlays, the second curve gets "CURVE0002", order 5 and "Curve Layer 2".
  if (layering == GraphicLayeringMode::layerPerObject) {
    return {formatText("%s%04d", words.name, number), overall,
            concat(words.singular, " Layer ", number), true};
  }
  if (layering == GraphicLayeringMode::separateLayers) {
    // `number` restarts for each kind, so the first overlay and the first curve each add their own
    // layer.
    return {words.name, 1, words.plural, number == 1};
  }
  // One layer serves both kinds, so a curve that follows an overlay finds it already added.
  return {"LAYER", 1, "Overlays and Curves", overall == 1};
}

bool isActivationOf(const ActivationLayerItem& activation, std::string_view layer, bool curves) {
  const bool isCurve = activation.group() < kOverlayGroups.front();
  return isOnLayer(activation, layer) && isCurve == curves;
}

auto isGroup(uint16_t group) {
  // The group is captured by value because the predicate outlives this call.
  return [group](const ActivationLayerItem& activation) { return activation.isGroup(group); };
}

}  // namespace

StatusCondition ActivationLayerItem::readFromItem(const DcmItem& item, uint16_t groupToRead) {
  // Set before anything can fail, because writing puts the element back into this group.
  repeatingGroup_ = groupToRead;
  AttributeChecker check(log(), "presentation state contains a curve or overlay ");
  check.include(readAttribute(item, activationLayer_, groupToRead));
  // Together with the prefix this reads "a curve or overlay activation layer with VM > 1". It runs
  // after the read, so its failure is the one returned if both fail.
  check.limit(activationLayer_, "activation layer with");
  return check.result();
}

StatusCondition ActivationLayerItem::writeToItem(DcmItem& item) const {
  return insertCopy(item, activationLayer_, repeatingGroup_);
}

StatusCondition ActivationLayerList::readFromItem(const DcmItem& item) {
  for (const GroupRange& groups : {kCurveGroups, kOverlayGroups}) {
    for (const uint16_t group : groups) {
      // An absent element reads without an error, so without this test the list would gain an
      // entry for each of the 32 groups.
      if (!item.containsTag(tag::OverlayActivationLayer.inGroup(group))) continue;
      // The item is appended before it is read, so one that fails stays in the list.
      RETURN_IF_BAD(append(makeItem()).readFromItem(item, group));
    }
  }
  return StatusNormal;
}

StatusCondition ActivationLayerList::writeToItem(DcmItem& item) const {
  for (const ActivationLayerItem& activation : *this) {
    RETURN_IF_BAD(activation.writeToItem(item));
  }
  return StatusNormal;
}

// Does not look for an existing entry of the group; lookups by group use the first match.
void ActivationLayerList::appendActivation(uint16_t group, std::string_view layer) {
  ActivationLayerItem& activation = append();
  activation.assignGroup(group);
  activation.assignLayer(layer);
}

StatusCondition ActivationLayerList::makeDefaultLayers(
    const DcmItem& image, GraphicLayerList& layers, const PresentationOverlayList& overlays,
    OverlayActivationMode overlayMode, bool activateCurves, GraphicLayeringMode layering) {
  // Shared by both passes below, so curves continue the count where overlays ended, while `number`
  // starts anew in each pass.
  int32_t overall = 0;
  const auto activate = [&](const GroupRange& groups, const LayerWords& words,
                            const auto& qualifies) -> StatusCondition {
    int32_t number = 0;
    for (const uint16_t group : groups) {
      if (!qualifies(group)) continue;
      // Only qualifying groups are counted: overlays in 0x6000 and 0x6004 become numbers 1 and 2.
      const DefaultLayer layer = defaultLayer(layering, words, ++number, ++overall);
      appendActivation(group, layer.name);
      if (layer.isNew) RETURN_IF_BAD(layers.addLayer(layer.name, layer.order, layer.description));
    }
    return StatusNormal;
  };

  using enum OverlayActivationMode;
  if (overlayMode == activateOverlays || overlayMode == copyOverlays) {
    RETURN_IF_BAD(activate(kOverlayGroups, kOverlayWords, [&](uint16_t group) {
      // An overlay held in the presentation state qualifies by itself; one in the image needs all
      // the listed attributes.
      return overlays.haveOverlayGroup(group) || holdsAll(image, kOverlayAttributes, group);
    }));
  }
  if (!activateCurves) return StatusNormal;
  return activate(kCurveGroups, kCurveWords,
                  [&](uint16_t group) { return holdsDrawableCurve(image, group); });
}

StatusCondition ActivationLayerList::assignActivation(uint16_t group, std::string_view layer) {
  // Refuses odd groups such as 0x6001 and those past the sixteenth, such as 0x6020.
  if (!isOneOf(kOverlayGroups, group) && !isOneOf(kCurveGroups, group)) return DcmCondIllegalCall;
  if (layer.empty()) return DcmCondIllegalCall;
  if (ActivationLayerItem* activation = findIf(isGroup(group))) {
    activation->assignLayer(layer);
  } else {
    appendActivation(group, layer);
  }
  return StatusNormal;
}

void ActivationLayerList::removeActivation(uint16_t group) { removeIf(isGroup(group)); }

std::string_view ActivationLayerList::activationLayerOf(uint16_t group) const {
  const ActivationLayerItem* activation = findIf(isGroup(group));
  return activation ? activation->layer() : std::string_view();
}

size_t ActivationLayerList::countActivations(std::string_view layer, bool curves) const {
  return static_cast<size_t>(std::count_if(begin(), end(), [&](const auto& activation) {
    return isActivationOf(activation, layer, curves);
  }));
}

// `index` counts only matches: with entries 0x5000, 0x6000 and 0x6002 on the layer, overlay 1 is
// 0x6002. The valid range is below `countActivations` for the same arguments, and 0 means past the
// end.
uint16_t ActivationLayerList::activationGroupAt(std::string_view layer, size_t index,
                                                bool curves) const {
  for (const ActivationLayerItem& activation : *this) {
    if (!isActivationOf(activation, layer, curves)) continue;
    if (index == 0) return activation.group();
    --index;
  }
  return 0;
}

}  // namespace zolpren

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pstate/common/attribute_table.h"
#include "pstate/common/repeating_groups.h"
#include "pstate/graphics/layered_list.h"

namespace zolpren {

class GraphicLayerList;
class PresentationOverlayList;

/// What a derived presentation state does with the overlays of its image.
enum class OverlayActivationMode : int32_t {
  ignoreOverlays = 0,
  activateOverlays = 1,
  copyOverlays = 2,  ///< Stores them in the presentation state, and activates them.
};

/// The layers that a derived presentation state makes for overlays and curves.
enum class GraphicLayeringMode : int32_t {
  oneLayer = 0,        ///< "LAYER" for all.
  separateLayers = 1,  ///< "OVERLAY" and "CURVE".
  layerPerObject = 2,  ///< "OVERLAY0001", "CURVE0001" and so on.
};

/// The layer on which the overlay or the curve of one group is drawn (PS3.3 C.11.7).
class ActivationLayerItem : public LoggingObject {
 public:
  StatusCondition readFromItem(const DcmItem& item, uint16_t groupToRead);
  StatusCondition writeToItem(DcmItem& item) const;

  /// Empty when the group is not drawn.
  std::string_view layer() const { return activationLayer_.text(); }
  void assignLayer(std::string_view name) { activationLayer_.setValueText(name).ignore(); }

  uint16_t group() const { return repeatingGroup_; }
  bool isGroup(uint16_t other) const { return repeatingGroup_ == other; }
  void assignGroup(uint16_t newGroup) { repeatingGroup_ = newGroup; }

 private:
  uint16_t repeatingGroup_ = 0;
  DcmCodeStringElement activationLayer_{tag::OverlayActivationLayer};
};

/// The overlays and curves that a presentation state shows. The layers named need not exist.
class ActivationLayerList : public LayeredList<OwnedList<ActivationLayerItem>> {
 public:
  /// Appends the curves and then the overlays, up to and including the first that fails.
  StatusCondition readFromItem(const DcmItem& item);
  StatusCondition writeToItem(DcmItem& item) const;

  /// Activates the overlays of `image` and `overlays`, then the image's two-dimensional ROI and
  /// POLY curves, on layers that it adds to `layers`. It stops at a layer that cannot be added.
  StatusCondition makeDefaultLayers(const DcmItem& image, GraphicLayerList& layers,
                                    const PresentationOverlayList& overlays,
                                    OverlayActivationMode overlayMode, bool activateCurves,
                                    GraphicLayeringMode layering);

  /// An empty name, and a group that is no overlay's or curve's, are `DcmCondIllegalCall`.
  StatusCondition assignActivation(uint16_t group, std::string_view layer);
  void removeActivation(uint16_t group);

  /// Empty when the group is not activated.
  std::string_view activationLayerOf(uint16_t group) const;
  bool isActivated(uint16_t group) const { return !activationLayerOf(group).empty(); }

  /// The curves, or the overlays, on a layer. The group is 0 past the end.
  size_t countActivations(std::string_view layer, bool curves) const;
  uint16_t activationGroupAt(std::string_view layer, size_t index, bool curves) const;

 private:
  void appendActivation(uint16_t group, std::string_view layer);
};

}  // namespace zolpren
